/*
 * Each record names its stored fields, in order, in VisitFields; the version argument leaves out
 * the fields that a file of that version does not hold, so those fields keep their defaults until
 * an upgrade sets them. Blocks, characters and items share the palette reference, text and
 * condition mode and latch, followed by position, a byte or flag array and condition lists;
 * characters and items also carry flows. Their ReadRecord overrides build the flow context from
 * the reader's version, while callers that hold a context of their own call Read directly.
 * Background layers, removal areas and texts consist of visited fields alone.
 */
#pragma once
// The records a stage is made of: placed blocks, characters and items (and the
// palette entries of the same kinds), background layers, removal rules and texts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SmallBytes.hpp"
#include "flow/EdFlow.hpp"

// Where a placed object or palette entry came from.
enum PaletteKind : std::int8_t { kPaletteNone = 0, kPaletteCommon = 1, kPaletteStage = 2 };

// A kind from PaletteKind with an index; Clear returns both to none and 0.
struct PaletteRef {
  std::int8_t nKind = kPaletteNone;
  std::int16_t nIndex = 0;
  void Clear() { *this = PaletteRef{}; }
};

// Picture source kind whose picture numbers moved up by one at version 219.
constexpr int kShiftedPictureSource = 3;
// Upper bound that ShiftPicture clamps a moved picture number to.
constexpr int kMaxPictureNumber = 119;

class cStageBlock : public cFieldRecord {
 public:
  PaletteRef ref;
  std::string sText;
  std::int8_t nCondMode = 0;
  std::int8_t bCondLatch = 0;
  std::int16_t nPicture = 0;
  std::int8_t nPictureSource = 0;
  std::int16_t nPictureAnim = 0;
  std::int8_t nLayer = 0;
  std::int8_t bNotDrawn = 0;
  std::int8_t bOverlay = 0;
  std::int16_t nOverlayTile = 0;
  std::int8_t nHitKind = 0;
  std::uint8_t nPassSide = 255;  // 255: no force passes
  std::int8_t nStandEffect = 0;
  std::int32_t nStandEffectX = 0;
  PaletteRef item;
  std::int8_t bSummonGuard = 0;

  std::int16_t x = 0;
  std::int16_t y = 0;
  // Counted array written after the position; the empty palette entry holds 11 zero bytes.
  SmallBytes abBytes;
  std::vector<cEdCond> conds;

  // The version is ignored: a block stores every field in every version.
  template <class V>
  void VisitFields(int, V&& v) {
    v("paletteKind", ref.nKind);
    v("paletteIndex", ref.nIndex);
    v("text", sText);
    v("condMode", nCondMode);
    v("condLatch", bCondLatch);
    v("picture", nPicture);
    v("pictureSource", nPictureSource);
    v("pictureAnim", nPictureAnim);
    v("layer", nLayer);
    v("notDrawn", bNotDrawn);
    v("overlay", bOverlay);
    v("overlayTile", nOverlayTile);
    v("hitKind", nHitKind);
    v("passSide", nPassSide);
    v("standEffect", nStandEffect);
    v("standEffectX", nStandEffectX);
    v("itemPaletteKind", item.nKind);
    v("itemPaletteIndex", item.nIndex);
    v("summonGuard", bSummonGuard);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  // Used through the base class, which passes only the reader, so the context comes from the
  // reader's version.
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;

  // The empty palette entry 0.
  static cStageBlock Empty();
};

// Length of a character's flag list, both for a new record and after InsertFlag.
constexpr std::size_t kCharaFlagCount = 37;

class cStageChara : public cFieldRecord {
 public:
  PaletteRef ref;
  std::string sText;
  std::int8_t nCondMode = 0;
  std::int8_t bCondLatch = 0;
  std::int8_t bFaceRight = 0;
  std::int8_t nClones = 0;
  std::int16_t nOffX = 0;
  std::int16_t nOffXClone = 0;
  std::int16_t nOffY = 0;
  std::int16_t nOffYClone = 0;
  std::int8_t bMirrorOffX = 0;
  std::int8_t bMirrorOffY = 0;
  std::int16_t nPicture = 0;
  // Default source differs per kind: 0 for blocks, 1 for characters, 2 for items.
  std::int8_t nPictureSource = 1;
  std::int16_t nGraphicOffset = 0;
  std::int16_t nAnimSet = 0;
  std::int8_t nZ = 3;
  std::int8_t bTransparent = 0;
  std::int16_t nAppearEffect = 0;
  std::int8_t nAppearEffectValue = 0;
  std::int8_t nAppearEffectValue2 = 1;
  std::int16_t nDeathEffect = 0;
  std::int8_t nDeathEffectValue = 0;
  std::int8_t bMark = 0;
  std::int16_t nMark = 0;
  std::int8_t nSide = 1;
  std::int8_t nController = 0;
  std::int8_t nForce = 1;
  std::int8_t nCharaId = 0;
  std::int8_t nFlying = 0;
  std::int8_t bFixedFacing = 1;
  std::int8_t nInvincible = 0;
  std::int8_t nColourAnim = 0;
  std::int8_t bBlockChara = 0;
  std::int8_t nSize = 1;
  std::int8_t bScrollSync = 0;
  std::int8_t nSightMode = 0;
  std::int8_t nSight = 0;
  std::int32_t nMaxHp = 10;
  std::int32_t nMaxSp = 0;
  std::int16_t nStopEase = 10;
  std::int8_t nBoxAOption = 0;
  std::int32_t nBodyPower = 0;
  std::int8_t nBodyImpact = 0;
  std::int16_t nBodyHitEffect = 0;
  std::int32_t nDefence = 0;
  std::int8_t nImpactResist = 0;
  std::int32_t nScore = 0;
  std::int8_t nUnreadAfterScore = 1;  // stored, never read by the play
  std::int8_t bGroup = 0;
  std::int16_t nGroup = 0;
  std::int8_t nViewTest = 0;
  std::int8_t bStayActive = 0;

  std::int16_t x = 0;
  std::int16_t y = 0;
  // -1 for a new record, while Empty sets 0.
  std::int32_t nCarriedItem = -1;
  std::vector<std::uint8_t> abFlags = std::vector<std::uint8_t>(kCharaFlagCount, 0);
  std::vector<cEdCond> conds;
  std::vector<cEdFlow> flows;

  template <class V>
  void VisitFields(int version, V&& v) {
    v("paletteKind", ref.nKind);
    v("paletteIndex", ref.nIndex);
    v("text", sText);
    v("condMode", nCondMode);
    v("condLatch", bCondLatch);
    v("faceRight", bFaceRight);
    v("clones", nClones);
    v("offX", nOffX);
    v("offXClone", nOffXClone);
    v("offY", nOffY);
    v("offYClone", nOffYClone);
    v("mirrorOffX", bMirrorOffX);
    v("mirrorOffY", bMirrorOffY);
    v("picture", nPicture);
    v("pictureSource", nPictureSource);
    v("graphicOffset", nGraphicOffset);
    v("animSet", nAnimSet);
    v("z", nZ);
    v("transparent", bTransparent);
    v("appearEffect", nAppearEffect);
    // Both effect values of version 196 are read only from files of that version or later; older
    // files get 0 from Upgrade.
    if (version >= 196) v("appearEffectValue", nAppearEffectValue);
    v("appearEffectValue2", nAppearEffectValue2);
    v("deathEffect", nDeathEffect);
    if (version >= 196) v("deathEffectValue", nDeathEffectValue);
    v("markShown", bMark);
    v("mark", nMark);
    v("side", nSide);
    v("controller", nController);
    v("force", nForce);
    v("charaId", nCharaId);
    v("flying", nFlying);
    v("fixedFacing", bFixedFacing);
    v("invincible", nInvincible);
    if (version >= 285) v("colourAnim", nColourAnim);
    v("blockChara", bBlockChara);
    v("size", nSize);
    if (version >= 210) v("scrollSync", bScrollSync);
    v("sightMode", nSightMode);
    v("sight", nSight);
    v("maxHp", nMaxHp);
    v("maxSp", nMaxSp);
    v("stopEase", nStopEase);
    if (version >= 201) v("boxAOption", nBoxAOption);
    v("bodyPower", nBodyPower);
    v("bodyImpact", nBodyImpact);
    v("bodyHitEffect", nBodyHitEffect);
    if (version >= 168) v("defence", nDefence);
    v("impactResist", nImpactResist);
    v("score", nScore);
    v("unreadAfterScore", nUnreadAfterScore);
    v("groupOn", bGroup);
    v("group", nGroup);
    v("viewTest", nViewTest);
    v("stayActive", bStayActive);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;
  void Upgrade(int version);

  static cStageChara Empty();
};

class cStageItem : public cFieldRecord {
 public:
  PaletteRef ref;
  std::string sText;
  std::int8_t nCondMode = 0;
  std::int8_t bCondLatch = 0;
  std::int16_t nUnreadAfterCond[2] = {0, 0};  // stored, never read by the play
  std::int16_t nPicture = 0;
  std::int8_t nPictureSource = 2;
  std::int16_t nPictureAnim = 0;
  std::int8_t nZ = 6;
  std::int8_t bHidden = 0;
  std::int8_t bOverlay = 0;
  std::int16_t nOverlayTile = 0;
  std::int8_t bShowOnTaker = 1;
  std::int8_t nPickup = 0;
  std::int8_t nSize = 1;
  std::int16_t nSound = 0;

  std::int16_t x = 0;
  std::int16_t y = 0;
  SmallBytes abBytes;
  std::vector<cEdCond> conds;
  std::vector<cEdFlow> flows;

  template <class V>
  void VisitFields(int, V&& v) {
    v("paletteKind", ref.nKind);
    v("paletteIndex", ref.nIndex);
    v("text", sText);
    v("condMode", nCondMode);
    v("condLatch", bCondLatch);
    // Two 16-bit values kept so that a record read and written again holds the same bytes.
    v("unreadAfterCondA", nUnreadAfterCond[0]);
    v("unreadAfterCondB", nUnreadAfterCond[1]);
    v("picture", nPicture);
    v("pictureSource", nPictureSource);
    v("pictureAnim", nPictureAnim);
    v("z", nZ);
    v("hidden", bHidden);
    v("overlay", bOverlay);
    v("overlayTile", nOverlayTile);
    v("showOnTaker", bShowOnTaker);
    v("pickup", nPickup);
    v("size", nSize);
    v("sound", nSound);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;

  static cStageItem Empty();
};

// A background layer: either a solid fill of nFillColour or a tiled picture, scrolled by rate or
// drift.
class cStageBackground : public cFieldRecord {
 public:
  std::int32_t bLayerOn = 1;
  std::int32_t bSolidFill = 0;
  std::int32_t nFillColour = 0;
  std::int32_t bFront = 0;
  double dRateX = 0.0;
  double dRateY = 0.0;
  std::int32_t bAutoScrollX = 0;
  std::int32_t bAutoScrollY = 0;
  std::string sPicture;
  double dDriftX = 0.0;
  double dDriftY = 0.0;

  template <class V>
  void VisitFields(int version, V&& v) {
    // Values that older files hold in place of later fields, read and dropped.
    static thread_local std::int32_t dropped[4];
    // Three layouts: before 61, two int32 values stand where the rates go and no drift follows; at
    // 61, rates and auto scroll are read but two int32 values follow the picture in place of the
    // drift; from 62, layerOn leads and the drift is kept. Older layers keep layerOn 1 and zero
    // rates. The dropped slots are static, so they hold only the last values read on this thread.
    if (version >= 62) v("layerOn", bLayerOn);
    v("solidFill", bSolidFill);
    v("fillColour", nFillColour);
    v("front", bFront);
    if (version >= 61) {
      v("rateX", dRateX);
      v("rateY", dRateY);
      v("autoScrollX", bAutoScrollX);
      v("autoScrollY", bAutoScrollY);
    } else {
      v("droppedRateX", dropped[0]);
      v("droppedRateY", dropped[1]);
    }
    v("picture", sPicture);
    if (version >= 62) {
      v("driftX", dDriftX);
      v("driftY", dDriftY);
    } else if (version == 61) {
      v("droppedDriftX", dropped[2]);
      v("droppedDriftY", dropped[3]);
    }
  }
  TARVIK_REGISTER_BY_VISIT
};

// Before version 125 only the left flag is stored; the other three stay 0.
class cStageArea : public cFieldRecord {
 public:
  std::int32_t bLeft = 0;
  std::int32_t bRight = 0;
  std::int32_t bTop = 0;
  std::int32_t bBottom = 0;
  std::int32_t nMargin[4] = {0, 0, 0, 0};  // blocks: left, right, top, bottom

  template <class V>
  void VisitFields(int version, V&& v) {
    v("left", bLeft);
    if (version >= 125) {
      v("right", bRight);
      v("top", bTop);
      v("bottom", bBottom);
    }
    v("marginLeft", nMargin[0]);
    v("marginRight", nMargin[1]);
    v("marginTop", nMargin[2]);
    v("marginBottom", nMargin[3]);
  }
  TARVIK_REGISTER_BY_VISIT
};

// One text of a stage, with its single field.
class cStageText : public cFieldRecord {
 public:
  std::string sText;

  template <class V>
  void VisitFields(int, V&& v) {
    v("text", sText);
  }
  TARVIK_REGISTER_BY_VISIT
};
