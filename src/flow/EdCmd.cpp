/*
 * Reads and writes one editor command: its fixed fields, optional move, shot and condition-list
 * sub-records, its nested flows and its parameter array. After a read, Upgrade rewrites commands
 * from older versions into the current parameter layout. CheckAfterRead then forces the parameter
 * count to the kind's requirement and moves indices that fall outside the project's lists to 0.
 * WriteRecord always writes the condition-list slot, matching a read of version 764 or later.
 */
#include "flow/EdFlow.hpp"

#include <algorithm>
#include <initializer_list>

namespace {

// The editor writes at most 18 parameters; more are skipped without being
// stored, since the kind's length is imposed after reading anyway.
constexpr std::int32_t kMaxStoredParams = 64;

// Reads the count and keeps at most 64 values, skipping the bytes of the rest. For example, a
// count of 70 stores 64 values and skips 6 × 4 = 24 bytes. With nothing kept, no read is made and
// nothing is skipped.
bool ReadParams(RecordReader& in, std::vector<std::int32_t>& params) {
  std::int32_t k = 0;
  if (!in.ReadCount(k, sizeof(std::int32_t))) return false;
  std::int32_t kept = std::min(k, kMaxStoredParams);
  params.resize(static_cast<std::size_t>(kept));
  if (kept && !in.Read(params.data(), sizeof(std::int32_t) * params.size())) return false;
  return in.Skip(sizeof(std::int32_t) * static_cast<std::size_t>(k - kept));
}

// A zero flag clears the pointer, so an object read twice drops an older sub-record. A nonzero
// flag builds a fresh object and reads it with the forwarded version or context.
template <class R, class... Args>
bool ReadOptional(RecordReader& in, std::shared_ptr<R>& sub, Args&&... args) {
  std::int32_t present = 0;
  if (!in.ReadInt32(present)) return false;
  if (!present) {
    sub.reset();
    return true;
  }
  sub = std::make_shared<R>();
  return sub->Read(in, std::forward<Args>(args)...);
}

template <class R>
void WriteOptional(RecordWriter& out, const std::shared_ptr<R>& sub) {
  // The flag comes first and then the record body, the layout ReadOptional expects.
  out.WriteInt32(sub ? 1 : 0);
  if (sub) sub->WriteRecord(out);
}

// An index into a project list that is not inside the list becomes 0.
std::int32_t CheckedIndex(std::int32_t index, int size) { return index >= 0 && index < size ? index : 0; }

}  // namespace

bool cEdCmd::Read(RecordReader& in, const FlowReadContext& ctx) {
  if (!ReadFields(in)) return false;
  if (!ReadOptional(in, move, ctx.version)) return false;
  if (!ReadOptional(in, shot, ctx.version)) return false;
  // The list is cleared before the version test, so a file older than 764 ends the read without
  // one until Upgrade supplies it.
  condList.reset();
  if (ctx.version >= 764 && !ReadOptional(in, condList, ctx)) return false;
  if (!ReadFlowList(in, flows, ctx)) return false;
  if (!ReadParams(in, aParams)) return false;
  // Upgrade must see the parameters as stored; only afterwards does CheckAfterRead impose the
  // current length.
  Upgrade(ctx.version);
  CheckAfterRead(ctx.lists);
  return true;
}

void cEdCmd::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WriteOptional(out, move);
  WriteOptional(out, shot);
  WriteOptional(out, condList);
  WriteRecordList(out, flows);
  WriteCountedArray(out, aParams);
}

void cEdCmd::SetParam(std::size_t i, std::int32_t value) {
  // Writing past the end grows the array with zeros up to that index.
  if (i >= aParams.size()) aParams.resize(i + 1, 0);
  aParams[i] = value;
}

// The size is kept: values from i shift one place right and the last is dropped. For example, [a,
// b, c] with InsertParam(1, 0) becomes [a, 0, b]. An index past the end is ignored, which is why
// each insertion below follows a resize to the kind's new length.
void cEdCmd::InsertParam(std::size_t i, std::int32_t x) {
  if (i >= aParams.size()) return;
  aParams.insert(aParams.begin() + static_cast<std::ptrdiff_t>(i), x);
  aParams.pop_back();
}

// There are two independent parameter groups. p4 is bumped when p0 is 0, p3 is not 2 and p4
// exceeds t. p13 is bumped when p6 is 2, p12 is not 2 and p13 exceeds t. For example, t = 9 and p4
// = 12 give p4 = 13.
void cEdCmd::StatusRule(int t) {
  if (Param(0) == 0 && Param(3) != 2 && Param(4) > t) SetParam(4, Param(4) + 1);
  if (Param(6) == 2 && Param(12) != 2 && Param(13) > t) SetParam(13, Param(13) + 1);
}

void cEdCmd::Upgrade(int v) {
  // The steps run in rising version order, so each one sees the layout left by the earlier ones.
  // The kind renumbering comes first so that k names today's kind in every test.
  if (v >= kDataVersion) return;
  int k = CharaKind();
  // Before 734 every kind above 23 is stored one lower ("消滅" came in as 24);
  // the rows below name the kinds as they are now.
  if (v < 734 && k > kCmdStatusOp2) {
    // For example, stored kind 24 in a file older than 734 becomes 25. Kind 39 would become 40,
    // which is past the table, so it turns unknown and StoredKindOf gives -1. When no stored form
    // exists, nKind is left alone and k becomes unknown, so none of the steps below match.
    k = k + 1 < kCmdKindCount ? k + 1 : kCmdUnknown;
    int stored = StoredKindOf(bItemCmd != 0, k);
    nKind = static_cast<std::int8_t>(stored >= 0 ? stored : nKind);
    if (stored < 0) k = kCmdUnknown;
  }
  auto is = [k](std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };

  if (v < 145 && k == kCmdStageClear) ResizeParams(9);
  if (v < 166 && k == kCmdPlayBgm) {
    ResizeParams(2);
    SetParam(1, 1);
  }
  if (v < 168 && k == kCmdStatusOp) StatusRule(9);
  if (v < 189 && k == kCmdSetTarget) {
    ResizeParams(16);
    InsertParam(2, 0);
  }
  if (v < 194 && k == kCmdShowPicture) {
    ResizeParams(15);
    InsertParam(6, 1);
  }
  if (v < 195 && is({kCmdRunCharaEffect, kCmdRunScrEffect})) {
    ResizeParams(3);
    InsertParam(1, 0);
  }
  if (v < 203 && is({kCmdSummonChara, kCmdSummonItem})) aParams.clear();
  if (v < 203 && k == kCmdFlowOp) ResizeParams(4);
  if (v < 203 && k == kCmdStatusOp) StatusRule(4);
  if (v < 210 && k == kCmdStatusOp2 && Param(0) != 2 && Param(1) > 5) SetParam(1, Param(1) + 1);
  if (v < 219 && k == kCmdChangeGraphic && Param(0) == 3) SetParam(1, std::min(Param(1) + 1, 119));
  if (v < 220 && k == kCmdShot && shot)
    shot->nGraphic = static_cast<std::int16_t>(std::min(shot->nGraphic + 1, 119));
  if (v < 514 && k == kCmdChargeMove && move) {
    move->nAngle = 0;
    move->nAngleClone = 0;
    move->bAngleRel = 1;
  }
  if (v < 545 && k == kCmdMessage) {
    ResizeParams(18);
    SetParam(10, 1);
  }
  if (v < 545 && k == kCmdShowPicture) {
    ResizeParams(15);
    SetParam(11, 0);
  }
  // This runs after the version-545 step that set p10 to 1. For files below 545 the value is
  // recomputed from p0: it is 1 only when p0 is 0 or 7.
  if (v < 546 && k == kCmdMessage) SetParam(10, Param(0) == 0 || Param(0) == 7 ? 1 : 0);
  if (v < 547 && k == kCmdMessage) {
    ResizeParams(18);
    for (std::size_t i : {11, 12, 13, 15}) SetParam(i, 0);
    SetParam(14, 1);
  }
  if (v < 547 && k == kCmdShowPicture) {
    ResizeParams(15);
    SetParam(12, 0);
    SetParam(13, 0);
  }
  if (v < 556 && k == kCmdMessage) {
    ResizeParams(18);
    SetParam(16, 1);
  }
  // Stage-clear modes above 1 move up one, so 2 becomes 3, while 0 and 1 stay.
  if (v < 722 && k == kCmdStageClear && Param(0) > 1) SetParam(0, Param(0) + 1);
  if (v < 723 && k == kCmdMessage) {
    ResizeParams(18);
    SetParam(17, 0);
  }
  if (v < 723 && k == kCmdShowPicture) {
    ResizeParams(15);
    SetParam(14, 0);
  }
  if (v < 726 && k == kCmdArrange) {
    // Setting p0 to 11 also sends these files through the version-727 step that follows.
    ResizeParams(5);
    SetParam(0, 11);
  }
  if (v < 727 && k == kCmdArrange && Param(0) == 11)
    for (int a : {1, 2, 3, 13, 14, 15, 16})
      if (Param(1) > a) SetParam(1, Param(1) + 1);
  // "アレンジ" names a kind in p0, which moved with the kinds.
  if (v < 734 && k == kCmdArrange && Param(0) > kCmdStatusOp2) SetParam(0, Param(0) + 1);
  if (v < 747 && k == kCmdSetTarget) {
    ResizeParams(16);
    SetParam(10, 0);
    SetParam(11, 1);
    SetParam(14, 0);
  }
  if (v < 760 && k == kCmdFlowOp) {
    ResizeParams(4);
    SetParam(3, 0);
  }
  // Flow operations from before 764 get an empty condition list, since the read left the pointer
  // null for them.
  if (v < 764 && k == kCmdFlowOp) condList = std::make_shared<cCondList>();
  if (v < 767 && k == kCmdChangeDir && Param(0) > 3) SetParam(0, Param(0) + 6);
  // Warp modes above 1 move up by three, for example 2 to 5; modes 0 and 1 stay.
  if (v < 767 && k == kCmdWarp && move && move->nMode > 1) move->nMode = static_cast<std::int8_t>(move->nMode + 3);
  if (v < 767 && k == kCmdSetTarget) {
    ResizeParams(16);
    InsertParam(0, 0);
  }
  if (v < 767 && k == kCmdStatusOp) {
    if (Param(0) == 0 && Param(3) > 1) SetParam(3, Param(3) + 3);
    if (Param(6) == 2 && Param(12) > 1) SetParam(12, Param(12) + 3);
  }
  if (v < 767 && k == kCmdStatusOp2 && Param(0) > 1) SetParam(0, Param(0) + 3);
  if (v < 820 && k == kCmdStatusOp2) ResizeParams(5);
}

void cEdCmd::CheckAfterRead(const ProjectLists* lists) {
  int k = CharaKind();
  // A kind outside both tables does nothing rather than reach a handler.
  if (k == kCmdUnknown) {
    // The stored kind is reset too, so a later write stores kind 0.
    nKind = 0;
    k = kCmdNone;
  }
  // Extra parameters are dropped and missing ones become 0. Without lists the checks stop here.
  aParams.resize(static_cast<std::size_t>(RequiredParams(k)), 0);
  if (!lists) return;
  nLeadAnim = static_cast<std::int16_t>(CheckedIndex(nLeadAnim, lists->nAnims));
  nSound = static_cast<std::int16_t>(CheckedIndex(nSound, lists->nSounds));
  // The lambda indexes aParams directly and relies on the resize above. Each index used below is
  // under the kind's table count; for example, the graphic change requires 3, so indices 0 and 1
  // exist.
  auto check = [this](std::size_t i, int size) { aParams[i] = CheckedIndex(aParams[i], size); };
  switch (k) {
    case kCmdChangeGraphic:
      // Only mode 4 of the graphic change indexes the exception list.
      if (aParams[0] == 4) check(1, lists->nCharaExc);
      break;
    case kCmdChangeAnimSet: check(0, lists->nAnimSets); break;
    case kCmdRunAnim: check(0, lists->nAnims); break;
    case kCmdRunEffect: check(0, lists->nEffects); break;
    case kCmdRunCharaEffect: check(0, lists->nCharaEffects); break;
    case kCmdRunScrEffect: check(0, lists->nScrEffects); break;
    case kCmdShowPicture: check(0, lists->nPictures); break;
    case kCmdPlaySound: check(0, lists->nSounds); break;
    case kCmdPlayBgm: check(0, lists->nBgms); break;
    case kCmdSword:
      // The move kind is moved into the sword-time list, or set to 0 when it lies outside. The use
      // time is then taken from that row and capped at 9999. With an empty list the move kind
      // becomes 0 and the use time is left as read, since the row lookup is skipped.
      if (shot) {
        int n = static_cast<int>(lists->swordTimes.size());
        shot->nMoveKind = static_cast<std::int8_t>(CheckedIndex(shot->nMoveKind, n));
        if (n) nUseTime = static_cast<std::int16_t>(std::min(lists->swordTimes[static_cast<std::size_t>(shot->nMoveKind)], 9999));
      }
      break;
    default: break;
  }
}
