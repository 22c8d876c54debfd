/*
 * Declares the movement record a command holds, with its fields listed by the visitor in file
 * order for the field framing. Version tests leave out fields that older files do not store, and
 * cEdMove::Read fills some of them in afterwards.
 */
#pragma once
// The movement record of a command (linear, circle, charge, homing moves and
// the warp).
#include <cstdint>

#include "flow/FieldRecord.hpp"

class cEdMove : public cFieldRecord {
 public:
  std::int8_t nMode = 0;
  std::int8_t nDir = 0;
  std::int16_t nAngle = 0;
  std::int16_t nAngleClone = 0;
  // New records start at 1, but the reader sets 0 for files before 158, which lack this block.
  std::int8_t bAngleRel = 1;
  std::int8_t bUseX = 1;
  std::int8_t bUseY = 1;
  std::int16_t nTargetXBl = 0;
  std::int16_t nTargetYBl = 0;
  std::int16_t nTargetXDot = 0;
  std::int16_t nTargetYDot = 0;
  std::int8_t nCoord = 0;
  std::int8_t bCountArrival = 1;
  std::int8_t bLockX = 0;
  std::int8_t bLockY = 0;
  std::int8_t bMirrorX = 1;
  std::int8_t bMirrorY = 0;
  std::int8_t bTurnWithFacing = 1;
  std::int8_t bStopOnArrival = 0;
  std::int8_t bKeepFacing = 0;
  std::int8_t nSpeedMode = 0;
  std::int16_t nSpeed = 10;
  std::int16_t nSpeedClone = 0;
  std::int16_t nDist = 0;
  std::int16_t nDistClone = 0;
  std::int8_t bDistDot = 0;
  std::int16_t nHoming = 0;
  std::int16_t nHomingClone = 0;
  std::int8_t bInertia = 0;
  std::int16_t nMaxSpeed = 0;
  double dBrake = 1.0;
  std::int8_t bAnimate = 0;
  std::int8_t nTargetSlot = 0;

  // The order of the calls is the byte order of the record, and CountFields walks it at the
  // current version, so every field counts toward the block total that the fast read and the write
  // use.
  template <class V>
  void VisitFields(int version, V&& v) {
    v("nMode", nMode);
    v("nDir", nDir);
    v("nAngle", nAngle);
    v("nAngleClone", nAngleClone);
    if (version >= 158) v("bAngleRel", bAngleRel);
    v("bUseX", bUseX);
    v("bUseY", bUseY);
    v("nTargetXBl", nTargetXBl);
    v("nTargetYBl", nTargetYBl);
    v("nTargetXDot", nTargetXDot);
    v("nTargetYDot", nTargetYDot);
    v("nCoord", nCoord);
    v("bCountArrival", bCountArrival);
    v("bLockX", bLockX);
    v("bLockY", bLockY);
    v("bMirrorX", bMirrorX);
    v("bMirrorY", bMirrorY);
    v("bTurnWithFacing", bTurnWithFacing);
    v("bStopOnArrival", bStopOnArrival);
    if (version >= 162) v("bKeepFacing", bKeepFacing);
    v("nSpeedMode", nSpeedMode);
    v("nSpeed", nSpeed);
    v("nSpeedClone", nSpeedClone);
    v("nDist", nDist);
    v("nDistClone", nDistClone);
    if (version >= 159) v("bDistDot", bDistDot);
    v("nHoming", nHoming);
    v("nHomingClone", nHomingClone);
    v("bInertia", bInertia);
    v("nMaxSpeed", nMaxSpeed);
    // This is an eight-byte double, and the write copies it raw like every other block.
    v("dBrake", dBrake);
    if (version >= 162) v("bAnimate", bAnimate);
    // Files before 767 leave this field as it was, which is 0 on a fresh record, because the
    // reader has no step for it.
    if (version >= 767) v("nTargetSlot", nTargetSlot);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, int version);
  bool ReadRecord(RecordReader& in) override { return Read(in, in.Version()); }
};
