#pragma once
// The project settings file data\System.dat: title, menus and labels, lives
// and rankings per play kind, system sounds, fonts, colour kind, screen depth
// preferences, the System.ini key list, and the play options that the stage
// and the flows read. Read once at start, never written by the player.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Record.hpp"
#include "data/SystemIni.hpp"

struct MenuItemDef : cRecord {
  int bEnabled = 1;
  std::string label;
  MenuItemDef() = default;
  explicit MenuItemDef(std::string l) : label(std::move(l)) {}
  void RegisterFields(int version) override;
};

struct IniKeyDefRecord : cRecord {
  int nUnused = 0;  // not read by the player
  std::string name;
  int nDefault = 0;
  std::string text;
  IniKeyDefRecord() = default;
  IniKeyDefRecord(std::string n, int d) : name(std::move(n)), nDefault(d) {}
  void RegisterFields(int version) override;
};

struct RankingDef : cRecord {
  int bOn = 1;
  std::vector<std::uint8_t> genres;  // per-genre settings
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

// One entry of the status bar; the roles of its integers belong to the bar.
struct StatusItemDef : cRecord {
  int nValue1 = 0, nValue2 = 0;
  std::string caption;
  int nValue3 = 0;
  int nValue4 = 1;
  int nValue5 = 0, nValue6 = 0;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
};

// Play options of the stage and the flows, one int each, in file order. The
// two versions named are "added after" (the int is in files above it).
enum PlayOption : int {
  kOptMoveAfter260, kOptAfter271, kOptPulseColoursD3D, kOptPulseStep, kOptPaletteRotation8,
  kOptStoryBackToMap, kOptAfter524, kOptAfter554, kOptShotLaunch636, kOptAfter668, kOptBlockTest676,
  kOptAfter694, kOptAfter695, kOptSetStage696, kOptWarp720, kOptAfter727, kOptRangeJudge732, kOptAfter743,
  kOptCharaCode748, kOptAfter751, kOptContact762a, kOptContact762b, kOptAfter767, kOptAfter772,
  kOptGravity780, kOptDistance781, kOptAfter782, kOptStanding792, kOptAfter804, kOptHeroBlock807,
  kOptAfter817a, kOptAfter817b, kOptStatus818, kOptWarp821, kOptSetStage826, kPlayOptionCount
};

struct PlayOptionVersion {
  int after;  // the int is stored by files of a version above this
  const char* name;
};
// The version condition and name of each play option, in file order.
extern const std::array<PlayOptionVersion, kPlayOptionCount> kPlayOptions;

constexpr int kLabelCount = 29;
// The wave files of the 17 system sound slots in a new record.
std::vector<std::string> DefaultSystemSoundFiles();

struct SystemData : cRecord {
  // Base body.
  std::string title;
  int bExtraLifeByScore = 0;
  int nExtraLifeScore = 0;
  int nStageDrawOption3 = 0;
  int bMenuFontIcons = 0;
  int nFontFace = 60;
  int bMenuFontCentre = 0;
  int bKeepTestPlayFlows = 0;
  int nPlayOption7 = 0;
  int bTitleMenuPicture = 0;
  int bStorySaves = 1;
  int bLivesStock = 1;
  int nStageDrawOption11 = 1;
  int bMapShowLives = 1;
  int nChallengeStages = 40;
  int bFixedChallengeCount = 1;
  int bMapBestScores = 0, bMenuTotalScore = 0, bStoryTakeOver = 0, bStoryRetry = 0;
  int bChallengeBestScores = 0, bChallengeTotalScore = 0, bChallengeTakeOver = 0, bChallengeRetry = 0;
  int bFreeTakeOver = 0, bDirectTakeOver = 0;
  int nColourKind = 0;  // 0 palette project, 1 full-colour project
  std::uint8_t transR = 0, transG = 0, transB = 0;
  int nPlayOption15 = 0;
  int nDiscarded = 0;  // held only by files of versions 221 to 259
  int options[kPlayOptionCount] = {};
  int nD3DDepth = 0;  // full-screen depth under Direct3D: 1 -> 16, else 32
  int nDDDepth = 2;   // under DirectDraw: 1 -> 16, 2 -> 8 (palette project) or 32, else 32

  // Containers, in file order.
  std::vector<std::uint8_t> carryOver;
  std::vector<std::uint8_t> resetFlags;
  std::vector<StatusItemDef> statusItems;
  std::vector<int> lives;           // by play kind
  std::vector<int> unlimitedLives;  // by play kind
  std::vector<RankingDef> rankings;
  std::vector<std::string> labels;
  std::vector<std::string> systemSounds;
  std::vector<int> sceneMusic;
  std::vector<std::uint8_t> sceneMusicFlags;
  std::vector<MenuItemDef> titleMenu;
  std::vector<MenuItemDef> mapMenu;
  std::vector<MenuItemDef> optionMenu;
  std::vector<std::string> rankingModes;
  std::vector<IniKeyDefRecord> iniKeys;

  SystemData();
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;

  // The System.ini keys in the form the settings reader takes.
  std::vector<IniKeyDef> IniKeys() const;
  bool PaletteProject() const { return nColourKind == 0; }
  // The face name of the project's font (Shift_JIS); empty for a bad index.
  std::string FontFace() const;
  // A label by index, through the bounds-testing accessor.
  const std::string& Label(int index) const;
  int Option(PlayOption o) const { return options[o]; }
};

// The project settings loaded at start.
SystemData& System();

// The built-in font faces (UTF-8 here; FontFace gives Shift_JIS), by index.
extern const std::array<const char*, 123> kFontFaces;

// Whether the stored game variables take the values a finished stage left
// (true) or keep those from before it. playKind: 0 story, 1 challenge, 2 free,
// 3 replay; directStart: the play was started by FreeStage or the command line.
bool TakesOverVariables(const SystemData& sys, int playKind, bool directStart);

// The enabled flags of the pause menu entries: 0 end, 1 resume, 2 retry,
// 3 back to the map. stageCleared is the cleared switch of the stage (story),
// challengeCleared the stage's challenge record (challenge).
std::array<bool, 4> PauseMenuEntries(const SystemData& sys, int playKind, bool stageCleared, bool challengeCleared);

// Extra lives from a score added to the total: the number of lives to add
// (0 when the rule is off, the score step is 0 or lives are endless).
int ExtraLivesForScore(const SystemData& sys, long long oldTotal, long long newTotal, int lives);
