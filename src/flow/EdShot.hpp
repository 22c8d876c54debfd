/*
 * Declares the shot record a command holds, listed field by field for the field framing in file
 * order. Fields added in later versions sit behind version tests at their place in the byte order.
 * cEdShot::Read sets or derives some of those fields for older files.
 */
#pragma once
// The shot record of a command: shots, swords and the three summons.
#include <cstdint>

#include "flow/FieldRecord.hpp"

class cEdShot : public cFieldRecord {
 public:
  std::int8_t nCount = 0;
  std::int8_t nFormation = 0;
  // These three int16 form one six-byte block and count as a single field in the block count.
  std::int16_t anFormParam[3] = {0, 0, 0};
  std::int8_t nAimRef = 0;
  std::int8_t nDir = 0;
  std::int8_t bAimed = 0;
  std::int8_t nAimSlot = 0;
  std::int16_t nAngle = 0;
  std::int16_t nAngleClone = 0;
  // New records start at 1, but the reader sets 0 for files before 158.
  std::int8_t bAngleRel = 1;
  std::int16_t nSpread = 0;
  std::int8_t bTurnLaunch = 0;
  std::int8_t nClones = 0;
  std::int16_t nOffX = 0;
  std::int16_t nOffXClone = 0;
  std::int16_t nOffY = 0;
  std::int16_t nOffYClone = 0;
  std::int8_t bMirrorOffX = 1;
  std::int8_t bMirrorOffY = 0;
  std::int16_t nGraphic = 0;
  std::int8_t nZ = 0;
  std::int8_t bHidden = 0;
  std::int8_t bOwnerFaction = 1;
  std::int8_t nFaction = 0;
  std::int8_t nCopiedAfterFaction = 0;  // copied into the shot, read by nothing else
  std::int8_t nSizeHbl = 1;
  std::int8_t nCopiedAfterSize = 0;  // the same
  std::int8_t nMoveKind = 0;
  std::int16_t anMoveParam[3] = {0, 0, 0};
  std::int8_t nAimSlot2 = 0;
  // This field is stored from 211, but the reader recomputes it from nMoveKind for every file
  // before 212, so a file at 211 has its stored value replaced; for example, move kind 5 gives 1
  // and move kind 8 gives 0.
  std::int8_t bScrollSync = 0;
  std::int16_t nSpeed = 0;
  std::int16_t nSpeedClone = 0;
  std::int8_t bAccel = 0;
  std::int16_t nAccel = 0;
  std::int16_t nAccelClone = 0;
  std::int16_t nRange = 0;
  std::int8_t bRangeLimit = 0;
  std::int16_t nRangeClone = 0;
  std::int8_t bStopAtRange = 0;
  std::int8_t bLifeLimit = 0;
  std::int16_t nLife = 0;
  std::int16_t nLifeClone = 0;
  std::int8_t bPassBlocks = 0;
  std::int8_t bPierceChara = 0;
  // This field is read only from 636; for older files the reader copies bPierceChara into it.
  std::int8_t bPierceBlockChara = 0;
  std::int8_t bShootable = 0;
  std::int8_t nVanish = 0;
  std::int32_t nPower = 0;
  std::int16_t nCopiedAfterPower = 0;  // the same
  std::int8_t nImpact = 0;
  std::int16_t nHitEffect = 0;
  std::int8_t nItemKind = 0;
  std::int16_t nItemIndex = 0;
  std::int8_t nBlockMode = 0;
  std::int8_t bBlockAvoidHero = 0;
  // This field is stored from 197 on; for older files the reader gives it the value of
  // bBlockAvoidHero.
  std::int8_t bBlockAvoidChara = 0;
  std::int8_t nPalette = 0;
  std::int16_t nPaletteIndex = 0;
  std::int8_t nSummonFaction = 0;
  std::int8_t bSummonNoScore = 0;
  std::int8_t bFlipFacing = 0;
  std::int8_t bReportHit = 0;
  std::int8_t nReportFlowId = 0;

  // A file at the current version that holds every block is copied in one run in this order, and
  // any other block count is read field by field.
  template <class V>
  void VisitFields(int version, V&& v) {
    v("nCount", nCount);
    v("nFormation", nFormation);
    v("anFormParam", anFormParam);
    // The reader sets 0 for files at 670 and below.
    if (version >= 671) v("nAimRef", nAimRef);
    v("nDir", nDir);
    v("bAimed", bAimed);
    // nAimSlot and nAimSlot2 both arrive at 767, and no reader step touches them for older files,
    // so a fresh record keeps 0.
    if (version >= 767) v("nAimSlot", nAimSlot);
    v("nAngle", nAngle);
    v("nAngleClone", nAngleClone);
    if (version >= 158) v("bAngleRel", bAngleRel);
    v("nSpread", nSpread);
    v("bTurnLaunch", bTurnLaunch);
    v("nClones", nClones);
    v("nOffX", nOffX);
    v("nOffXClone", nOffXClone);
    v("nOffY", nOffY);
    v("nOffYClone", nOffYClone);
    v("bMirrorOffX", bMirrorOffX);
    v("bMirrorOffY", bMirrorOffY);
    v("nGraphic", nGraphic);
    v("nZ", nZ);
    v("bHidden", bHidden);
    v("bOwnerFaction", bOwnerFaction);
    v("nFaction", nFaction);
    v("copiedAfterFaction", nCopiedAfterFaction);
    v("nSizeHbl", nSizeHbl);
    v("copiedAfterSize", nCopiedAfterSize);
    v("nMoveKind", nMoveKind);
    v("anMoveParam", anMoveParam);
    if (version >= 767) v("nAimSlot2", nAimSlot2);
    if (version >= 211) v("bScrollSync", bScrollSync);
    v("nSpeed", nSpeed);
    v("nSpeedClone", nSpeedClone);
    // Before 213 these three blocks are not in the file, and the reader zeros them.
    if (version >= 213) {
      v("bAccel", bAccel);
      v("nAccel", nAccel);
      v("nAccelClone", nAccelClone);
    }
    v("nRange", nRange);
    v("bRangeLimit", bRangeLimit);
    v("nRangeClone", nRangeClone);
    v("bStopAtRange", bStopAtRange);
    v("bLifeLimit", bLifeLimit);
    v("nLife", nLife);
    v("nLifeClone", nLifeClone);
    v("bPassBlocks", bPassBlocks);
    v("bPierceChara", bPierceChara);
    if (version >= 636) v("bPierceBlockChara", bPierceBlockChara);
    v("bShootable", bShootable);
    v("nVanish", nVanish);
    v("nPower", nPower);
    v("copiedAfterPower", nCopiedAfterPower);
    v("nImpact", nImpact);
    v("nHitEffect", nHitEffect);
    v("nItemKind", nItemKind);
    v("nItemIndex", nItemIndex);
    v("nBlockMode", nBlockMode);
    v("bBlockAvoidHero", bBlockAvoidHero);
    if (version >= 197) v("bBlockAvoidChara", bBlockAvoidChara);
    v("nPalette", nPalette);
    v("nPaletteIndex", nPaletteIndex);
    v("nSummonFaction", nSummonFaction);
    v("bSummonNoScore", bSummonNoScore);
    v("bFlipFacing", bFlipFacing);
    // These are the last two blocks, present from 762; no reader step sets them for older files,
    // so they keep their prior values.
    if (version >= 762) {
      v("bReportHit", bReportHit);
      v("nReportFlowId", nReportFlowId);
    }
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, int version);
  bool ReadRecord(RecordReader& in) override { return Read(in, in.Version()); }
};
