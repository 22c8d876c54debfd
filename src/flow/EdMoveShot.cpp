/*
 * Reads the movement and shot records, then, for files older than the current version, sets the
 * fields those files lacked or derives them from fields they did hold.
 */
#include "flow/EdMove.hpp"
#include "flow/EdShot.hpp"

bool cEdMove::Read(RecordReader& in, int v) {
  if (!ReadFields(in)) return false;
  if (v >= kDataVersion) return true;
  if (v < 158) bAngleRel = 0;
  if (v < 159) bDistDot = 0;
  if (v < 162) {
    bKeepFacing = 0;
    bAnimate = 0;
  }
  return true;
}

bool cEdShot::Read(RecordReader& in, int v) {
  if (!ReadFields(in)) return false;
  if (v >= kDataVersion) return true;
  if (v < 158) bAngleRel = 0;
  if (v < 197) bBlockAvoidChara = bBlockAvoidHero;
  // Movement kinds 4 to 7 followed the auto-scroll before the flag existed.
  if (v < 212) bScrollSync = nMoveKind >= 4 && nMoveKind <= 7 ? 1 : 0;
  if (v < 213) {
    bAccel = 0;
    nAccel = 0;
    nAccelClone = 0;
  }
  if (v < 636) bPierceBlockChara = bPierceChara;
  // The test uses at most 670 because the field is stored from 671 on.
  if (v <= 670) nAimRef = 0;
  return true;
}
