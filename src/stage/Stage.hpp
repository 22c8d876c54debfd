#pragma once
// The stage model: settings, placed blocks, characters and items, the stage
// palettes, background layers, texts, record switches and the five removal
// rules; read and written in the stage file layout.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/ReadGuard.hpp"
#include "stage/StageRecords.hpp"

class cCommonPalette;

constexpr int kStageTextCount = 1000;
constexpr int kRecordSwitchCount = 5;
constexpr int kStageAreaCount = 5;
constexpr int kMinHitLevel = 1;
constexpr int kMaxHitLevel = 19;

// What a stage read needs besides the bytes: the flow context and the common
// palette whose sizes bound kind-1 palette references (none: not checked).
struct StageReadContext {
  FlowReadContext flow;
  const cCommonPalette* common = nullptr;
};

// The defaults of the running game: the flow defaults with the version of
// the file being read, and the loaded common palette.
StageReadContext CurrentStageReadContext();

// The stage settings, in file order; every value is its own field block.
struct StageSettings {
  std::int32_t nMapWidth = 0;
  std::int32_t nUnreadAfterMapWidth[2] = {0, 0};  // stored, never read by the play
  std::int32_t nMapHeight = 0;
  std::int32_t bScrollLimit[4] = {0, 0, 0, 0};  // left, right, top, bottom
  std::int32_t nScrollLimit[4] = {0, 0, 0, 0};  // column left, column right, row top, row bottom
  std::int32_t nFps = 60;
  std::int32_t bTimeLimit = 0;
  std::int32_t nTimeLimit = 200;
  std::int32_t nTimeWarning = 20;
  std::int32_t bAutoScrollX = 0;
  std::int32_t bAutoScrollY = 0;
  std::int32_t nAutoScrollSpeedX = 0;
  std::int32_t nAutoScrollSpeedY = 0;
  double dGravity = 0.4;
  std::int32_t nHitLevel = 10;
  std::int32_t nSubStepSelection = 0;
  std::int32_t nBgm = 0;
  std::int32_t nBgmParam = 0;
  std::int32_t bKeepBgmOnRetry = 0;
  std::int32_t bLayered = 1;
  std::int32_t bApplyCarried = 0;
  std::int32_t bCarryValues = 0;
  std::int32_t bStatusBar = 1;
  std::int32_t bShortClear = 0;
  std::int32_t bStartBannerCounter = 0;
  std::int32_t bStartBanner = 1;
  std::int32_t bClearBanner = 1;
  std::int32_t bGameOverBanner = 1;
  std::int32_t nHeroBody[4] = {16, 24, 16, 16};  // W, H, flying W, H
  std::int32_t nHeroContact[2] = {0, 0};
  std::int32_t nHeroContactFly[2] = {0, 0};
  std::int32_t nHeroShotBox[2] = {0, 0};
  std::int32_t nHeroItemBox[2] = {0, 0};
  std::int32_t bHeroBodyBottom[2] = {1, 0};
  std::int32_t bHeroContactBottom[2] = {0, 0};
  std::int32_t nHeroBoxValue[4] = {0, 0, 0, 0};
  std::int32_t nHeroBoxRank[4] = {5, 0, 0, 0};
  std::int32_t nCharaBody[4] = {16, 30, 16, 30};
  std::int32_t nCharaContact[2] = {0, 0};
  std::int32_t nCharaContactFly[2] = {0, 0};
  std::int32_t nCharaShotBox[2] = {0, 0};
  std::int32_t bCharaBodyBottom[2] = {1, 1};
  std::int32_t bCharaContactBottom[2] = {0, 0};
  std::int32_t nItemBox[2] = {0, 0};
  std::int32_t nHeroContact2[2] = {0, 0};
  std::int32_t nUnreadAfterHeroContact2[2] = {0, 0};  // stored, never read by the play
  std::int32_t nCharaContact2[2] = {0, 0};
  std::int32_t nUnreadAfterCharaContact2[3] = {0, 0, 0};  // stored, never read by the play
  std::int32_t nWorldExtent[2] = {0, 0};
  // Derived from the hit level (ApplyHitLevel); stored, recomputed at set-up.
  std::int32_t nSubSteps = 0;
  double dSubSteps = 0.0;
  double dSubStepsSquared = 0.0;
  double dSpeedLimit = 0.0;         // dots per frame
  double dSpeedLimitPerStep = 0.0;  // dots per sub-step
  double dGravityPerStep = 0.0;
  std::int32_t nFallThreshold = 0;
  std::int32_t bContactsOnScreen = 1;
  std::int32_t nPlayerRepeatGuard = 30;
  std::int32_t nPlayerGuard = 0;
  std::int32_t nComputerRepeatGuard = 30;
  std::int32_t nComputerGuard = 0;
};

class cStage : public cFieldRecord {
 public:
  cStage();

  std::string sText;
  StageSettings s;
  std::vector<cStageBlock> blocks;
  std::vector<cStageChara> charas;
  std::vector<cStageItem> items;
  std::vector<cStageBlock> blockPalette;
  std::vector<cStageChara> charaPalette;
  std::vector<cStageItem> itemPalette;
  std::vector<cStageBackground> backgrounds;
  std::vector<cStageText> texts;
  std::vector<std::int32_t> recordSwitches;
  std::array<cStageArea, kStageAreaCount> areas;

  // Run-time only.
  std::string sPath;
  bool bVersionSearch = false;
  bool bLoaded = false;
  // Ticks in a tenth of a second (6 x nSubSteps), set with the hit level.
  std::int32_t nTicksPerTenth = 0;

  template <class V>
  void VisitFields(int version, V&& v);
  TARVIK_REGISTER_BY_VISIT

  // Reads the stage from a file positioned after its version header and
  // converts it from older versions. False when the file is damaged (the
  // reader says where).
  bool Read(RecordReader& in, const StageReadContext& ctx);
  bool ReadRecord(RecordReader& in) override;
  // Writes the current layout, ending with the end value.
  void WriteRecord(RecordWriter& out) override;

  bool ReadParts(RecordReader& in, const StageReadContext& ctx);
  // The stage-level conversions for files older than version 828.
  void Upgrade(int version);
  // Resets entry 0 of each stage palette to the empty entry.
  void ResetPaletteEntries();
  // Resets palette references that name no entry to kind 0, index 0.
  void RepairPaletteRefs(const cCommonPalette* common);

  // The settings and placed objects that a retry starts again from.
  void CopyPlayDataFrom(const cStage& other);
};

// The first placed character with a picture on the player side, or -1.
int FindHero(const cStage& stage);
// Stores the hit level and recomputes the sub-steps and the values per sub-step.
void ApplyHitLevel(cStage& stage, int level);

template <class V>
void cStage::VisitFields(int version, V&& v) {
  auto& t = s;
  v("mapWidth", t.nMapWidth);
  v("unreadAfterMapWidthA", t.nUnreadAfterMapWidth[0]);
  v("unreadAfterMapWidthB", t.nUnreadAfterMapWidth[1]);
  v("mapHeight", t.nMapHeight);
  v("scrollLimitLeftOn", t.bScrollLimit[0]);
  v("scrollLimitRightOn", t.bScrollLimit[1]);
  v("scrollLimitTopOn", t.bScrollLimit[2]);
  v("scrollLimitBottomOn", t.bScrollLimit[3]);
  v("scrollLimitLeft", t.nScrollLimit[0]);
  v("scrollLimitRight", t.nScrollLimit[1]);
  v("scrollLimitTop", t.nScrollLimit[2]);
  v("scrollLimitBottom", t.nScrollLimit[3]);
  v("fps", t.nFps);
  v("timeLimitOn", t.bTimeLimit);
  v("timeLimit", t.nTimeLimit);
  v("timeWarning", t.nTimeWarning);
  v("autoScrollX", t.bAutoScrollX);
  v("autoScrollY", t.bAutoScrollY);
  v("autoScrollSpeedX", t.nAutoScrollSpeedX);
  v("autoScrollSpeedY", t.nAutoScrollSpeedY);
  v("gravity", t.dGravity);
  v("hitLevel", t.nHitLevel);
  v("subStepSelection", t.nSubStepSelection);
  v("bgm", t.nBgm);
  if (version >= 166) v("bgmParam", t.nBgmParam);
  if (version >= 199) v("keepBgmOnRetry", t.bKeepBgmOnRetry);
  v("layered", t.bLayered);
  v("applyCarried", t.bApplyCarried);
  v("carryValues", t.bCarryValues);
  if (version >= 183) v("statusBar", t.bStatusBar);
  if (version >= 184) v("shortClear", t.bShortClear);
  v("startBannerCounter", t.bStartBannerCounter);
  if (version >= 225) v("startBanner", t.bStartBanner);
  v("clearBanner", t.bClearBanner);
  v("gameOverBanner", t.bGameOverBanner);
  if (version >= 200) {
    v("heroBodyW", t.nHeroBody[0]);
    v("heroBodyH", t.nHeroBody[1]);
    v("heroBodyFlyW", t.nHeroBody[2]);
    v("heroBodyFlyH", t.nHeroBody[3]);
  }
  v("heroContactW", t.nHeroContact[0]);
  v("heroContactH", t.nHeroContact[1]);
  if (version >= 155) {
    v("heroContactFlyW", t.nHeroContactFly[0]);
    v("heroContactFlyH", t.nHeroContactFly[1]);
  }
  v("heroShotBoxW", t.nHeroShotBox[0]);
  v("heroShotBoxH", t.nHeroShotBox[1]);
  v("heroItemBoxW", t.nHeroItemBox[0]);
  v("heroItemBoxH", t.nHeroItemBox[1]);
  if (version >= 200) {
    v("heroBodyBottom", t.bHeroBodyBottom[0]);
    v("heroBodyFlyBottom", t.bHeroBodyBottom[1]);
  }
  if (version >= 155) {
    v("heroContactBottom", t.bHeroContactBottom[0]);
    v("heroContactFlyBottom", t.bHeroContactBottom[1]);
  }
  if (version >= 200) v("heroBodyValue", t.nHeroBoxValue[0]);
  v("heroContactValue", t.nHeroBoxValue[1]);
  v("heroShotBoxValue", t.nHeroBoxValue[2]);
  v("heroItemBoxValue", t.nHeroBoxValue[3]);
  if (version >= 200) v("heroBodyRank", t.nHeroBoxRank[0]);
  v("heroContactRank", t.nHeroBoxRank[1]);
  v("heroShotBoxRank", t.nHeroBoxRank[2]);
  v("heroItemBoxRank", t.nHeroBoxRank[3]);
  if (version >= 200) {
    v("charaBodyW", t.nCharaBody[0]);
    v("charaBodyH", t.nCharaBody[1]);
    v("charaBodyFlyW", t.nCharaBody[2]);
    v("charaBodyFlyH", t.nCharaBody[3]);
  }
  v("charaContactW", t.nCharaContact[0]);
  v("charaContactH", t.nCharaContact[1]);
  if (version >= 155) {
    v("charaContactFlyW", t.nCharaContactFly[0]);
    v("charaContactFlyH", t.nCharaContactFly[1]);
  }
  v("charaShotBoxW", t.nCharaShotBox[0]);
  v("charaShotBoxH", t.nCharaShotBox[1]);
  if (version >= 200) {
    v("charaBodyBottom", t.bCharaBodyBottom[0]);
    v("charaBodyFlyBottom", t.bCharaBodyBottom[1]);
  }
  if (version >= 155) {
    v("charaContactBottom", t.bCharaContactBottom[0]);
    v("charaContactFlyBottom", t.bCharaContactBottom[1]);
  }
  v("itemBoxW", t.nItemBox[0]);
  v("itemBoxH", t.nItemBox[1]);
  v("heroContact2W", t.nHeroContact2[0]);
  v("heroContact2H", t.nHeroContact2[1]);
  v("unreadAfterHeroContact2A", t.nUnreadAfterHeroContact2[0]);
  v("unreadAfterHeroContact2B", t.nUnreadAfterHeroContact2[1]);
  v("charaContact2W", t.nCharaContact2[0]);
  v("charaContact2H", t.nCharaContact2[1]);
  v("unreadAfterCharaContact2A", t.nUnreadAfterCharaContact2[0]);
  v("unreadAfterCharaContact2B", t.nUnreadAfterCharaContact2[1]);
  v("unreadAfterCharaContact2C", t.nUnreadAfterCharaContact2[2]);
  v("worldExtentX", t.nWorldExtent[0]);
  v("worldExtentY", t.nWorldExtent[1]);
  v("subSteps", t.nSubSteps);
  v("subStepsDouble", t.dSubSteps);
  v("subStepsSquared", t.dSubStepsSquared);
  v("speedLimit", t.dSpeedLimit);
  v("speedLimitPerStep", t.dSpeedLimitPerStep);
  v("gravityPerStep", t.dGravityPerStep);
  v("fallThreshold", t.nFallThreshold);
  v("contactsOnScreen", t.bContactsOnScreen);
  v("playerRepeatGuard", t.nPlayerRepeatGuard);
  v("playerGuard", t.nPlayerGuard);
  v("computerRepeatGuard", t.nComputerRepeatGuard);
  v("computerGuard", t.nComputerGuard);
  v("text", sText);
}
