// Flow records: the conversions of older files, the checks after reading, and
// damaged input.
#include <gtest/gtest.h>

#include "data/Database.hpp"
#include "CmdBuilder.hpp"
#include "flow/EdFlow.hpp"
#include "flow/VersionWriter.hpp"

using flowtest::Cmd;
using oldfiles::FileOf;
using oldfiles::ReadFile;

namespace {

// Writes the command as a file of the given version with FileOf and reads it back, so each
// conversion and check the reader makes for that version is applied. The project lists, when
// given, go in through the read context. EXPECT_TRUE is used because an ASSERT cannot sit in a
// function that returns a value; a failed read then returns the default command, and the caller's
// checks report the mismatch.
cEdCmd ReadCmd(cEdCmd c, int version, const ProjectLists* lists = nullptr) {
  cEdCmd out;
  // Only the lists are set. keepTestPlayOnly keeps its default, under which the test-play-only
  // test below sees such flows dropped.
  FlowReadContext ctx;
  ctx.lists = lists;
  EXPECT_TRUE(ReadFile(FileOf(c, version), out, ctx));
  return out;
}

}  // namespace

TEST(FlowRecords, TriggerAndGroupConversions) {
  struct Case {
    int version, trigger, group, wantTrigger, wantGroup;
  };
  const Case cases[] = {
      {131, 11, 5, 14, 0},  // 11 -> 12 (up to 131) -> 14 (below 164); group dropped below 163
      {132, 11, 5, 13, 0},  // only the 164 rule moves it
      {131, 0, 4, 0, 4},    // an always-trigger keeps its group
      {163, 5, 2, 7, 2},    // below 164 only
      {164, 5, 2, 5, 2},
      {761, 18, 1, 21, 1},  // attack triggers came in at 762
      {762, 18, 1, 18, 1},
      {828, 11, 5, 11, 5},
  };
  // Trigger and group are int8 fields, so the case numbers are cast down before writing. Each case
  // is read back alone, so rules of later versions apply only when the version is low enough for
  // them.
  for (const auto& c : cases) {
    cEdFlow f;
    f.nTrigger = static_cast<std::int8_t>(c.trigger);
    f.nGroupId = static_cast<std::int8_t>(c.group);
    cEdFlow r;
    ASSERT_TRUE(ReadFile(FileOf(f, c.version), r)) << c.version;
    EXPECT_EQ(r.nTrigger, c.wantTrigger) << "version " << c.version << " trigger " << c.trigger;
    EXPECT_EQ(r.nGroupId, c.wantGroup) << "version " << c.version << " trigger " << c.trigger;
  }
}

// Before 734, character kinds above 23 are stored one lower. Item kinds are read as the character
// kind they stand for, so item 9, which is character kind 24 in an old file, ends as character
// kind 25, which is item 10.
TEST(FlowRecords, KindShiftAt734) {
  struct Case {
    int version, kind;
    bool item;
    int wantKind;
  };
  const Case cases[] = {
      {700, 24, false, 25},  // stored one lower: "アイテムの取得"
      {700, 23, false, 23},  // "ステータスの操作2" stays
      {733, 37, false, 38},  // "アレンジ"
      {734, 24, false, 24},  // "消滅" exists from 734
      {700, 9, true, 10},    // item kind 9 is character kind 24, moves to 25 = item 10
      {700, 8, true, 8},
      {700, 1, true, 1},     // "フローの変更"
  };
  for (const auto& c : cases) {
    cEdCmd r = ReadCmd(Cmd(c.kind, {}, c.item), c.version);
    EXPECT_EQ(r.nKind, c.wantKind) << "version " << c.version << " kind " << c.kind;
    // Each command is written with no parameters, yet after reading it holds exactly
    // RequiredParams of its character kind. The reader sizes the list to the kind that results
    // from the conversion.
    EXPECT_EQ(r.aParams.size(), static_cast<std::size_t>(RequiredParams(r.CharaKind())));
  }
}

TEST(FlowRecords, ParameterConversions) {
  struct Case {
    const char* what;
    int version, kind;
    std::vector<std::int32_t> params, want;
  };
  const Case cases[] = {
      {"loop cut to its length", 828, kCmdLoop, {4, 5, 6}, {4, 5}},
      {"music repeats before 166", 165, kCmdPlayBgm, {3}, {3, 1}},
      {"stage clear padded", 144, kCmdStageClear, {1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"stage clear kinds above 1 move", 721, kCmdStageClear, {2, 0, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
      // S(9) then S(4): p4 10 -> 11 -> 12; p13 left alone because p6 is not 2.
      {"status rule S(t) twice", 167, kCmdStatusOp,
       {0, 0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0},
       {0, 0, 0, 0, 12, 0, 1, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}},
      // 767: p3 2 -> 5 (p0 is 0), p12 3 -> 6 (p6 is 2).
      {"status targets at 767", 766, kCmdStatusOp,
       {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0},
       {0, 0, 0, 5, 0, 0, 2, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
      {"status op 2 below 210 and 767", 209, kCmdStatusOp2, {3, 6}, {6, 7, 0, 0, 0}},
      {"direction codes at 767", 766, kCmdChangeDir, {4}, {10}},
      {"set target: insert at p2 (189), reset 10/11/14 (747), insert at p0 (767)", 188, kCmdSetTarget,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {0, 1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 0, 1, 12, 13, 0}},
      // 544: p10 := 1; 546: p0 is 3 so p10 := 0; 547: p11-13 0, p14 1, p15 0; 556: p16 1; 723: p17 0.
      {"message through its versions", 544, kCmdMessage,
       {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0}},
      {"message keeps p10 for kind 7", 545, kCmdMessage,
       {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
      // 194: insert 1 at p6; 545: p11 0; 547: p12, p13 0; 723: p14 0.
      {"picture", 193, kCmdShowPicture, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       {1, 2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 0, 0, 0, 0}},
      {"character effect gains p1", 194, kCmdRunCharaEffect, {5, 6}, {5, 0, 6}},
      {"summons lose their old parameters", 202, kCmdSummonChara, {5, 6}, {}},
      {"graphic numbers of source 3 move up, capped", 218, kCmdChangeGraphic, {3, 119, 0}, {3, 119, 0}},
      {"graphic numbers of source 3 move up", 218, kCmdChangeGraphic, {3, 40, 0}, {3, 41, 0}},
      // Stored as 37 before 734; 726: p0 := 11; 727: p1 5 passes 1, 2, 3 -> 8; 734: 11 stays.
      {"arrange", 725, kCmdArrange, {30, 5}, {11, 8, 0, 0, 0}},
      {"arrange names a kind that moved at 734", 733, kCmdArrange, {30, 5, 0, 0, 0}, {31, 5, 0, 0, 0}},
      {"flow operation", 759, kCmdFlowOp, {1, 2, 3, 4}, {1, 2, 3, 0}},
  };
  for (const auto& c : cases) {
    // Files before 734 store kinds above 23 one lower.
    int stored = c.version < 734 && c.kind > kCmdStatusOp2 ? c.kind - 1 : c.kind;
    // The file holds the stored kind, while the check uses CharaKind. So the cases name kinds by
    // their current numbers. For example, version 733 with kCmdArrange writes kCmdArrange - 1 and
    // must read back as kCmdArrange.
    cEdCmd r = ReadCmd(Cmd(stored, c.params), c.version);
    EXPECT_EQ(r.CharaKind(), c.kind) << c.what;
    EXPECT_EQ(r.aParams, c.want) << c.what;
  }
}

TEST(FlowRecords, SubRecordConversions) {
  struct Case {
    int version, moveKind, wantSync;
  };
  // Move kind 5 gets bScrollSync 1 at versions 200 and 211 but not at 212, and move kind 3 never
  // gets it. This brackets both the version bound and the kind the rule needs.
  for (const Case& c : {Case{200, 5, 1}, Case{200, 3, 0}, Case{211, 5, 1}, Case{212, 5, 0}}) {
    cEdCmd cmd = Cmd(kCmdShot, {});
    // The shot sub-record is held by shared_ptr; the command must carry one for the read command
    // to have one.
    cmd.shot = std::make_shared<cEdShot>();
    cmd.shot->nMoveKind = static_cast<std::int8_t>(c.moveKind);
    cEdCmd r = ReadCmd(cmd, c.version);
    ASSERT_TRUE(r.shot);
    EXPECT_EQ(r.shot->bScrollSync, c.wantSync) << c.version << " kind " << c.moveKind;
  }
  // Shot pictures moved up below 220; old angles were absolute; pierce flags copied.
  cEdCmd shot = Cmd(kCmdShot, {});
  shot.shot = std::make_shared<cEdShot>();
  shot.shot->nGraphic = 119;
  shot.shot->bPierceChara = 1;
  shot.shot->bBlockAvoidHero = 1;
  // Version 157 comes before the shot picture and angle rules. Graphic 119 stays 119, as in the
  // capped change-graphic case.
  cEdCmd r = ReadCmd(shot, 157);
  EXPECT_EQ(r.shot->nGraphic, 119);
  EXPECT_EQ(r.shot->bAngleRel, 0);
  // The old pierce and avoid flags land in the fields named for blocks and characters.
  EXPECT_EQ(r.shot->bPierceBlockChara, 1);
  EXPECT_EQ(r.shot->bBlockAvoidChara, 1);

  cEdCmd warp = Cmd(kCmdWarp, {});
  warp.move = std::make_shared<cEdMove>();
  warp.move->nMode = 2;
  // Warp mode 2 becomes 5 in a file below 767; at 767 it is kept.
  EXPECT_EQ(ReadCmd(warp, 766).move->nMode, 5);
  EXPECT_EQ(ReadCmd(warp, 767).move->nMode, 2);

  cEdCmd charge = Cmd(kCmdChargeMove, {});
  charge.move = std::make_shared<cEdMove>();
  charge.move->nAngle = 45;
  charge.move->nAngleClone = 3;
  // At 513 the absolute angle and its clone value are reset to 0 and the angle is marked relative.
  cEdCmd rc = ReadCmd(charge, 513);
  EXPECT_EQ(rc.move->nAngle, 0);
  EXPECT_EQ(rc.move->nAngleClone, 0);
  EXPECT_EQ(rc.move->bAngleRel, 1);
  EXPECT_EQ(ReadCmd(charge, 161).move->bKeepFacing, 0);

  // Flow operations before 764 get a disabled condition list.
  cEdCmd op = ReadCmd(Cmd(kCmdFlowOp, {1, 2, 3, 4}), 763);
  ASSERT_TRUE(op.condList);
  EXPECT_EQ(op.condList->bEnabled, 0);
}

TEST(FlowRecords, ConditionConversions) {
  struct Case {
    const char* what;
    int version;
    cEdCond in;
    int kind, leftObj, leftStatus, leftSide, rightObj, rightSide, rightStatus, compare;
  };
  // Builds a condition from eight int8 fields; every other field keeps its default.
  auto cond = [](int kind, int leftObj, int leftStatus, int leftSide, int rightObj, int rightSide, int rightStatus,
                 int compare) {
    cEdCond c;
    c.nKind = static_cast<std::int8_t>(kind);
    c.nLeftObj = static_cast<std::int8_t>(leftObj);
    c.nLeftStatus = static_cast<std::int8_t>(leftStatus);
    c.nLeftSide = static_cast<std::int8_t>(leftSide);
    c.nRightObj = static_cast<std::int8_t>(rightObj);
    c.nRightSide = static_cast<std::int8_t>(rightSide);
    c.nRightStatus = static_cast<std::int8_t>(rightStatus);
    c.nCompare = static_cast<std::int8_t>(compare);
    return c;
  };
  const Case cases[] = {
      // kind 5 -> 7 (below 160); then the distance rules reset objects and sides.
      {"distance from 159", 159, cond(5, 3, 0, 1, 0, 0, 0, 0), 7, 0, 0, 0, 1, 1, 0, 0},
      // Kind 6 exists from 160; with status 2 its compare is inverted below 161.
      {"yes/no state from 160", 160, cond(6, 0, 2, 0, 0, 0, 0, 1), 6, 0, 2, 0, 0, 0, 0, 0},
      {"yes/no state from 161", 161, cond(6, 0, 2, 0, 0, 0, 0, 1), 6, 0, 2, 0, 0, 0, 0, 1},
      // statuses: 12 -> 13 (168), -> 14 (203); right side status 6 -> 7 (203 only: below 10 at 168).
      {"status numbers", 167, cond(4, 1, 12, 0, 1, 2, 6, 0), 4, 1, 14, 0, 1, 2, 7, 0},
      // object 2 (the system then) keeps its numbers, and becomes 5 at 767.
      {"system object", 202, cond(4, 2, 12, 0, 0, 0, 0, 0), 4, 5, 12, 0, 0, 0, 0, 0},
      {"state flags move at 210", 209, cond(5, 0, 6, 0, 0, 0, 0, 0), 5, 0, 7, 0, 0, 0, 0, 0},
      {"targets at 767", 766, cond(4, 3, 1, 1, 2, 2, 1, 0), 4, 6, 1, 1, 5, 2, 1, 0},
      {"current file untouched", 828, cond(4, 3, 1, 1, 2, 2, 1, 0), 4, 3, 1, 1, 2, 2, 1, 0},
  };
  // Each case writes its condition at its version and compares all eight converted fields at once.
  // This way a rule that moves one field can be seen not to touch the others.
  for (auto c : cases) {
    cEdCond r;
    ASSERT_TRUE(ReadFile(FileOf(c.in, c.version), r)) << c.what;
    EXPECT_EQ(r.nKind, c.kind) << c.what;
    EXPECT_EQ(r.nLeftObj, c.leftObj) << c.what;
    EXPECT_EQ(r.nLeftStatus, c.leftStatus) << c.what;
    EXPECT_EQ(r.nLeftSide, c.leftSide) << c.what;
    EXPECT_EQ(r.nRightObj, c.rightObj) << c.what;
    EXPECT_EQ(r.nRightSide, c.rightSide) << c.what;
    EXPECT_EQ(r.nRightStatus, c.rightStatus) << c.what;
    EXPECT_EQ(r.nCompare, c.compare) << c.what;
  }
}

// The record is built by hand because the writer only writes current files. The four bytes after
// the value must be read and thrown away. If they were not, compare, percent and measure would
// pick up the 0x11 and 0x22 bytes instead of 2, 1 and 3, and nLeftIndex shows they did not land
// there.
TEST(FlowRecords, ConditionBeforeVersion110HasTwoDroppedShorts) {
  // kind 1, value 7, two int16 dropped, compare 2, bPercent 1, measure 3.
  RecordWriter out;
  out.WriteInt32(109);
  out.WriteInt32(7);
  out.Write("\x01", 1);
  out.WriteInt32(7);
  out.Write("\x11\x11\x22\x22", 4);
  out.Write("\x02\x01\x03", 3);
  out.WriteInt32(0);
  cEdCond r;
  ASSERT_TRUE(ReadFile(out.Bytes(), r));
  EXPECT_EQ(r.nKind, 1);
  EXPECT_EQ(r.nValue, 7);
  EXPECT_EQ(r.nCompare, 2);
  EXPECT_EQ(r.bPercent, 1);
  EXPECT_EQ(r.nMeasure, 3);
  EXPECT_EQ(r.nLeftIndex, 0);
}

// Indexes are valid only below the count in the lists and are otherwise reset to 0. Sound 4
// against 4 sounds becomes 0 while 3 is kept. The lead animation 4 is kept against 5 animations.
// BGM 2 against 2 becomes 0, and picture -1 becomes 0.
TEST(FlowRecords, ChecksAgainstProjectLists) {
  ProjectLists lists;
  lists.nAnims = 5;
  lists.nSounds = 4;
  lists.nBgms = 2;
  lists.nPictures = 3;
  lists.nCharaExc = 2;
  lists.swordTimes = {5, 12000};

  cEdCmd sound = Cmd(kCmdPlaySound, {4});
  sound.nSound = 4;
  sound.nLeadAnim = 4;
  cEdCmd r = ReadCmd(sound, 828, &lists);
  EXPECT_EQ(r.nSound, 0);
  EXPECT_EQ(r.nLeadAnim, 4);
  EXPECT_EQ(r.aParams[0], 0);
  EXPECT_EQ(ReadCmd(Cmd(kCmdPlaySound, {3}), 828, &lists).aParams[0], 3);
  EXPECT_EQ(ReadCmd(Cmd(kCmdPlayBgm, {2, 1}), 828, &lists).aParams, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(ReadCmd(Cmd(kCmdShowPicture, std::vector<std::int32_t>(15, -1)), 828, &lists).aParams[0], 0);
  // Dedicated pictures only when p0 is 4.
  EXPECT_EQ(ReadCmd(Cmd(kCmdChangeGraphic, {4, 2, 0}), 828, &lists).aParams[1], 0);
  // With p0 other than 4, p1 is not checked against the 2 dedicated pictures, so 2 survives.
  EXPECT_EQ(ReadCmd(Cmd(kCmdChangeGraphic, {1, 2, 0}), 828, &lists).aParams[1], 2);

  cEdCmd sword = Cmd(kCmdSword, {});
  sword.shot = std::make_shared<cEdShot>();
  sword.shot->nMoveKind = 1;
  // The use time comes from swordTimes[nMoveKind]. Entry 1 is 12000 and comes out as 9999.
  EXPECT_EQ(ReadCmd(sword, 828, &lists).nUseTime, 9999);
  sword.shot->nMoveKind = 7;
  // Move kind 7 is past the two sword entries, so it becomes 0 and takes entry 0's time of 5.
  cEdCmd bad = ReadCmd(sword, 828, &lists);
  EXPECT_EQ(bad.shot->nMoveKind, 0);
  EXPECT_EQ(bad.nUseTime, 5);

  // A kind outside both tables does nothing.
  cEdCmd unknown = ReadCmd(Cmd(90, {1, 2}), 828);
  EXPECT_EQ(unknown.nKind, 0);
  EXPECT_TRUE(unknown.aParams.empty());
}

TEST(FlowRecords, ProjectListsComeFromTheDatabase) {
  ProjectDatabase db;
  db.animes.resize(3);
  db.animeSets.resize(2);
  db.sounds.resize(7);
  db.effects.resize(4);
  db.charaEffects.resize(5);
  db.scrEffects.resize(6);
  db.pictures.resize(8);
  db.charaExcs.resize(9);
  db.bgms.resize(1);
  db.swordTypes.resize(3);
  // Sword type 0 has no frames and sums to 0; type 1 sums 3 + 4 + 5 = 12.
  for (int t : {3, 4, 5}) db.swordTypes[1].frames.emplace_back().nDuration = t;
  // Two INT32_MAX frames would overflow a 32-bit sum, so the result stays at INT32_MAX.
  for (int t : {INT32_MAX, INT32_MAX}) db.swordTypes[2].frames.emplace_back().nDuration = t;
  ProjectLists l = ProjectListsOf(db);
  EXPECT_EQ((std::vector<int>{l.nAnims, l.nAnimSets, l.nSounds, l.nEffects, l.nCharaEffects, l.nScrEffects,
                              l.nPictures, l.nCharaExc, l.nBgms}),
            (std::vector<int>{3, 2, 7, 4, 5, 6, 8, 9, 1}));
  // Sums of the frame times; a damaged list saturates instead of wrapping.
  EXPECT_EQ(l.swordTimes, (std::vector<int>{0, 12, INT32_MAX}));
}

// A flow-change item command carries three flows, and only the second is marked test-play only. A
// default read keeps flows 1 and 3 in order; with keepTestPlayOnly all three come back.
TEST(FlowRecords, TestPlayOnlyFlowsAreDroppedUnlessKept) {
  cEdCmd change = Cmd(1, {0, 0}, true);
  for (int i = 0; i < 3; ++i) {
    cEdFlow f;
    f.nFlowId = static_cast<std::int8_t>(i + 1);
    f.bTestPlayOnly = i == 1;
    change.flows.push_back(f);
  }
  std::string file = FileOf(change, 828);
  cEdCmd dropped, kept;
  ASSERT_TRUE(ReadFile(file, dropped));
  ASSERT_EQ(dropped.flows.size(), 2u);
  EXPECT_EQ(dropped.flows[1].nFlowId, 3);
  FlowReadContext keep;
  keep.keepTestPlayOnly = true;
  ASSERT_TRUE(ReadFile(file, kept, keep));
  EXPECT_EQ(kept.flows.size(), 3u);
}

TEST(FlowRecords, CurrentFileRoundTripsAndCopiesShareSubRecords) {
  cEdFlow f;
  f.nTrigger = 3;
  f.sName = "\x83\x65\x83\x58\x83\x67";  // a Shift_JIS name
  f.conds.resize(2);
  f.conds[1].nKind = 4;
  f.keyConds.resize(1);
  // The key list has 19 entries with only key 10 set, so a shifted or cut key array would change
  // the bytes.
  f.keyConds[0].abKeys.assign(19, 0);
  f.keyConds[0].abKeys[10] = 1;
  cEdCmd c = Cmd(kCmdJump, {1, 2, 3, 4, 5});
  c.move = std::make_shared<cEdMove>();
  c.move->dBrake = 0.25;
  c.condList = std::make_shared<cCondList>();
  c.condList->conds.resize(1);
  c.sText = "code";
  f.cmds.push_back(c);
  std::string file = FileOf(f, 828);
  cEdFlow r;
  ASSERT_TRUE(ReadFile(file, r));
  RecordWriter again;
  // FileOf's output begins with the version, so the rewrite starts with 828 too. After that,
  // WriteRecord must give back every byte; -1 from FirstDifference means none differs.
  again.WriteInt32(828);
  r.WriteRecord(again);
  EXPECT_EQ(FirstDifference(again.Bytes(), file), -1);
  EXPECT_EQ(r.cmds[0].move->dBrake, 0.25);

  // Copying a command copies its shared_ptr members, so the copy points at the same movement and
  // condition records. Code that changes one character's copy must first make its own record.
  cEdCmd copy = r.cmds[0];
  EXPECT_EQ(copy.move.get(), r.cmds[0].move.get());
  EXPECT_EQ(copy.condList.get(), r.cmds[0].condList.get());
}

TEST(FlowRecords, DamagedInputIsRefused) {
  // Flows inside commands inside flows, deeper than the limit.
  cEdFlow deep;
  cEdFlow* at = &deep;
  // Each round adds one command to the innermost flow only and moves into that command's flow. So
  // at always points into a vector that is not grown afterwards, and the nesting ends up
  // kMaxFlowDepth + 2 levels deep.
  for (int i = 0; i < kMaxFlowDepth + 2; ++i) {
    at->cmds.push_back(Cmd(1, {0, 0}, true));
    at->cmds[0].flows.resize(1);
    at = &at->cmds[0].flows[0];
  }
  cEdFlow r;
  EXPECT_FALSE(ReadFile(FileOf(deep, 828), r));

  // A parameter count the file cannot hold.
  cEdCmd c = Cmd(kCmdLoop, {1, 2});
  std::string file = FileOf(c, 828);
  std::int32_t huge = 100000000;
  // The last twelve bytes are the parameter count followed by the two 4-byte parameters. The count
  // is overwritten in native byte order with 100000000, far more than the file's remaining bytes.
  file.replace(file.size() - 12, 4, reinterpret_cast<const char*>(&huge), 4);
  cEdCmd rc;
  EXPECT_FALSE(ReadFile(file, rc));

  // Many stored parameters are skipped, not kept.
  cEdCmd many = Cmd(kCmdLoop, std::vector<std::int32_t>(5000, 7));
  cEdCmd rm;
  ASSERT_TRUE(ReadFile(FileOf(many, 828), rm));
  EXPECT_EQ(rm.aParams, (std::vector<std::int32_t>{7, 7}));

  // Every cut of a good file fails cleanly.
  std::string good = FileOf(deep.cmds[0].flows[0], 828);
  // Every prefix from 4 bytes, the whole version, up to one byte short must be refused rather than
  // read as a shorter record.
  for (std::size_t n = 4; n < good.size(); ++n) {
    cEdFlow cut;
    EXPECT_FALSE(ReadFile(good.substr(0, n), cut)) << n;
  }
}
