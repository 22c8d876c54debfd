/*
 * Reads conditions, key steps and condition lists, then rewrites conditions from older files into
 * the current numbering; Upgrade runs its steps in ascending version order, so each step tests the
 * values the earlier steps left.
 */
#include "flow/EdCond.hpp"

bool cEdCond::Read(RecordReader& in, const FlowReadContext& ctx) {
  if (!ReadFields(in)) return false;
  Upgrade(ctx.version);
  return true;
}

void cEdCond::Upgrade(int v) {
  if (v >= kDataVersion) return;
  // Kinds from 5 up move by two, so an old kind 5 becomes 7, and this happens before the later
  // steps test kinds.
  if (v < 160 && nKind >= 5) nKind = static_cast<std::int8_t>(nKind + 2);
  if (v < 161 && nKind == 6 && nLeftStatus == 2) nCompare ^= 1;
  // Status numbers moved up where a status was inserted (threshold 10 at 168,
  // 5 at 203), except for the system object 2 of those files.
  auto shiftStatuses = [this](int threshold) {
    if (nLeftSide == 0 && nLeftObj != 2 && nLeftStatus >= threshold) ++nLeftStatus;
    if (nRightSide == 2 && nRightObj != 2 && nRightStatus >= threshold) ++nRightStatus;
  };
  // Before 168 both shifts apply in turn, so a left status of 10 becomes 11 and then 12, since 11
  // is still at least 5.
  if (v < 168 && nKind == 4) shiftStatuses(10);
  if (v < 203 && nKind == 4) shiftStatuses(5);
  if (v < 210 && nKind == 5 && nLeftObj != 2 && nLeftStatus >= 6) ++nLeftStatus;
  if (v < 657 && nKind == 7) nLeftObj = 0;
  if (v < 745 && nKind == 7) nLeftSide = 0;
  if (v < 746 && nKind == 7) {
    nRightSide = 1;
    nRightObj = 1;
  }
  // Targets 2 to 4 came in at 767 after the old object numbers 0 and 1.
  if (v < 767 && (nKind == 4 || nKind == 5)) {
    if (nLeftObj >= 2) nLeftObj = static_cast<std::int8_t>(nLeftObj + 3);
    if (nRightObj >= 2) nRightObj = static_cast<std::int8_t>(nRightObj + 3);
  }
}

bool cEdKeyCond::Read(RecordReader& in, const FlowReadContext&) {
  return ReadFields(in) && ReadCountedArray(in, abKeys);
}

void cEdKeyCond::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WriteCountedArray(out, abKeys);
}

bool cCondList::Read(RecordReader& in, const FlowReadContext& ctx) {
  if (!ReadFields(in)) return false;
  conds.clear();
  // Before 766 no list follows the fields, so conds stays empty and the read still succeeds.
  return ctx.version < 766 || ReadRecordList(in, conds, ctx);
}

void cCondList::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WriteRecordList(out, conds);
}
