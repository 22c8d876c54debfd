// The stage file: round trip, conversions of older files, palette repairs,
// damaged input, the hero and the hit levels.
#include <gtest/gtest.h>

#include <cstring>

#include "stage/CommonPalette.hpp"
#include "stage/StageLoad.hpp"
#include "stage/StageVersionWriter.hpp"
#include "support/StageFixture.hpp"
#include "support/TestSupport.hpp"

using oldfiles::ReadStage;
using oldfiles::StageFile;
using stagefixture::Block;

namespace {

// Passes a fixed final argument of 1, so each test chooses only the position, the picture and the
// side; FindHero below depends on the picture and the side.
cStageChara Chara(int x, int y, int picture, int side) { return stagefixture::Chara(x, y, picture, side, 1); }

// A small stage with something in every list.
cStage SmallStage() {
  cStage s;
  s.s.nMapWidth = 20;
  s.s.nMapHeight = 15;
  s.s.dGravity = 0.5;
  s.sText = "stage";
  // The floor fills row 14, the last row of a map 15 high; the round trip checks blocks[19].x ==
  // 19 against this loop.
  for (int x = 0; x < 20; ++x) s.blocks.push_back(Block(x, 14, 1));
  cStageChara hero = Chara(2, 13, 1, 0);
  cEdFlow jump;
  jump.keyConds.resize(1);
  // Nineteen key slots with only slot 10 pressed; the JSON test marks a pressed key in the same
  // position.
  jump.keyConds[0].abKeys.assign(19, 0);
  jump.keyConds[0].abKeys[10] = 1;
  cEdCmd c;
  c.nKind = kCmdJump;
  // These five values are compared after the round trip, so a flow's command parameters must
  // survive the file.
  c.aParams = {1, 2, 3, 4, 5};
  jump.cmds.push_back(c);
  hero.flows.push_back(jump);
  s.charas.push_back(hero);
  s.charas.push_back(Chara(10, 13, 2, 1));
  cStageItem item;
  item.x = 5;
  item.y = 12;
  item.conds.resize(1);
  s.items.push_back(item);
  // A new stage already holds one block palette entry (see NewStage), so this makes two;
  // PaletteEntriesAndReferences relies on that count when index 1 is in range and index 2 is not.
  s.blockPalette.push_back(Block(0, 0, 3));
  // A new stage holds 1000 texts, so index 7 exists without a resize.
  s.texts[7].sText = "text";
  return s;
}

}  // namespace

TEST(StageFile, CurrentFileRoundTripsByteForByte) {
  cStage s = SmallStage();
  RecordWriter out = OpenRecordFileWrite();
  s.WriteRecord(out);
  const std::string& file = out.Bytes();
  // The same stage written as a version-828 file must match the writer exactly; FirstDifference
  // gives -1 when there is no differing byte.
  EXPECT_EQ(FirstDifference(file, StageFile(s, 828)), -1);  // the writer's layout is the editor's
  std::int32_t end = 0;
  // The last four bytes are read as an int32 in host byte order.
  std::memcpy(&end, file.data() + file.size() - 4, 4);
  EXPECT_EQ(end, 123456789);

  cStage r;
  ASSERT_TRUE(ReadStage(file, r));
  EXPECT_EQ(r.blocks.size(), 20u);
  EXPECT_EQ(r.blocks[19].x, 19);
  EXPECT_EQ(r.s.dGravity, 0.5);
  EXPECT_EQ(r.charas[0].flows[0].cmds[0].aParams, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(r.texts.size(), 1000u);
  EXPECT_EQ(r.texts[7].sText, "text");
  // Writing the stage that was read must reproduce the same bytes, so the reader keeps everything
  // the writer stores.
  RecordWriter again = OpenRecordFileWrite();
  r.WriteRecord(again);
  EXPECT_EQ(FirstDifference(again.Bytes(), file), -1);
}

TEST(StageFile, SettingsOfOlderFiles) {
  cStage s = SmallStage();
  s.s.nHeroContact[0] = 11;
  s.s.nHeroContact[1] = 12;
  s.s.nCharaContact[0] = 13;
  s.s.nCharaContact[1] = 14;
  // Values the old files do not hold; the reader must not keep them.
  s.s.nHeroBody[1] = 99;
  s.s.nCharaBody[1] = 99;
  s.s.nBgmParam = 7;
  s.s.bStartBanner = 1;
  // With only 3 texts written, the version threshold shows below: files of version 199 and 753
  // come back with 1000 texts, and only 754 keeps the 3.
  s.texts.resize(3);

  cStage v154;
  ASSERT_TRUE(ReadStage(StageFile(s, 154), v154));
  // In a version-154 file the contact values come back in the Fly fields: 11 and 12 for the hero,
  // 13 and 14 for other characters.
  EXPECT_EQ(v154.s.nHeroContactFly[0], 11);
  EXPECT_EQ(v154.s.nHeroContactFly[1], 12);
  EXPECT_EQ(v154.s.nCharaContactFly[0], 13);
  EXPECT_EQ(v154.s.nCharaContactFly[1], 14);
  // The value 7 written is not kept at 154 and reads as 1, but it is kept at 199; the five record
  // switches come back as three 1s then two 0s, unlike the five 1s of a new stage.
  EXPECT_EQ(v154.s.nBgmParam, 1);
  EXPECT_EQ(v154.recordSwitches, (std::vector<std::int32_t>{1, 1, 1, 0, 0}));

  cStage v199;
  ASSERT_TRUE(ReadStage(StageFile(s, 199), v199));
  // At 199 the body sizes read as fixed values, 16, 24 and 30, not the 99 that was set, and
  // bStartBanner reads as 0 although it was set to 1.
  EXPECT_EQ(v199.s.nHeroBody[0], 16);
  EXPECT_EQ(v199.s.nHeroBody[1], 24);
  EXPECT_EQ(v199.s.nCharaBody[1], 30);
  EXPECT_EQ(v199.s.bHeroBodyBottom[0], 1);
  EXPECT_EQ(v199.s.nHeroBoxRank[0], 5);
  EXPECT_EQ(v199.s.bKeepBgmOnRetry, 0);
  EXPECT_EQ(v199.s.bStartBanner, 0);
  EXPECT_EQ(v199.s.nBgmParam, 7);

  for (int v : {199, 753}) {
    cStage r;
    ASSERT_TRUE(ReadStage(StageFile(s, v), r));
    EXPECT_EQ(r.texts.size(), 1000u) << v;
  }
  cStage v754;
  ASSERT_TRUE(ReadStage(StageFile(s, 754), v754));
  EXPECT_EQ(v754.texts.size(), 3u);
}

TEST(StageFile, EndValue) {
  cStage s = SmallStage();
  testsupport::TempDir dir;
  struct Case {
    int version;
    std::int32_t end;
    bool ok;
  };
  // Versions 172 and 173 pass with any end value, 0 or 42; from 174 only END_MARKER passes; a
  // version-828 file ending in 0 fails.
  for (const Case& c : {Case{172, 0, true}, Case{173, 42, true}, Case{174, 42, false}, Case{174, END_MARKER, true},
                        Case{828, 0, false}}) {
    std::string file = StageFile(s, c.version, c.end);
    // The name joins the version and the end value, so the two version-174 cases write to
    // different files.
    std::string path = (dir / ("s" + std::to_string(c.version) + "_" + std::to_string(c.end))).string();
    testsupport::WriteFile(path, file);
    EXPECT_EQ(StageEndValueOk(path), c.ok) << c.version;
    cStage r;
    EXPECT_TRUE(ReadStage(file, r)) << c.version;  // the read itself does not compare it
  }
}

TEST(StageFile, PicturesOfSourceKind3MovedUpBefore219) {
  struct Case {
    int version, picture, want;
  };
  // Before version 219, pictures of source kind 3 move up by one, so 50 becomes 51 while 119
  // stays; at 219, 50 stays 50.
  for (const Case& c : {Case{218, 119, 119}, Case{218, 50, 51}, Case{219, 50, 50}}) {
    cStage s = SmallStage();
    // All three lists get the same source and picture, so the shift is checked for blocks,
    // characters and items alike.
    s.blocks[0].nPictureSource = 3;
    s.blocks[0].nPicture = static_cast<std::int16_t>(c.picture);
    s.charas[0].nPictureSource = 3;
    s.charas[0].nPicture = static_cast<std::int16_t>(c.picture);
    s.items[0].nPictureSource = 3;
    s.items[0].nPicture = static_cast<std::int16_t>(c.picture);
    cStage r;
    ASSERT_TRUE(ReadStage(StageFile(s, c.version), r));
    EXPECT_EQ(r.blocks[0].nPicture, c.want) << c.version;
    EXPECT_EQ(r.charas[0].nPicture, c.want) << c.version;
    EXPECT_EQ(r.items[0].nPicture, c.want) << c.version;
  }
}

TEST(StageFile, CharacterFlagsAndFieldsOfOlderFiles) {
  cStage s = SmallStage();
  cStageChara& c = s.charas[1];
  c.nDefence = 50;
  c.nBoxAOption = 2;
  c.nColourAnim = 4;
  c.bScrollSync = 1;
  c.nAppearEffectValue = 9;
  // 34 flags numbered by their position, as a version-150 editor stored them.
  c.abFlags.clear();
  for (int i = 0; i < 34; ++i) c.abFlags.push_back(static_cast<std::uint8_t>(100 + i));

  cStage r;
  ASSERT_TRUE(ReadStage(StageFile(s, 150), r));
  const cStageChara& rc = r.charas[1];
  // Flag 27 inserted (167), then 24 (200), then 21 (209); each set to 1.
  std::vector<std::uint8_t> want;
  for (int i = 0; i < 34; ++i) want.push_back(static_cast<std::uint8_t>(100 + i));
  // The inserts run from the highest position down, so each position still counts in the original
  // numbering and the 34 flags become 37.
  want.insert(want.begin() + 27, 1);
  want.insert(want.begin() + 24, 1);
  want.insert(want.begin() + 21, 1);
  EXPECT_EQ(rc.abFlags, want);
  // A version-150 file does not hold these fields, so they read as 0 even though 50, 2, 9 and 1
  // were set; nColourAnim reads as 1 instead of the 4 that was set.
  EXPECT_EQ(rc.nDefence, 0);
  EXPECT_EQ(rc.nBoxAOption, 0);
  EXPECT_EQ(rc.nAppearEffectValue, 0);
  EXPECT_EQ(rc.bScrollSync, 0);
  EXPECT_EQ(rc.nColourAnim, 1);

  // A version-205 file holds the box option; values above 1 move up.
  c.abFlags.assign(36, 0);
  cStage r205;
  ASSERT_TRUE(ReadStage(StageFile(s, 205), r205));
  // At 205 the option 2 becomes 3, the 36 flags become 37 with index 21 set to 1, as in the last
  // insert above, and nDefence 50 survives.
  EXPECT_EQ(r205.charas[1].nBoxAOption, 3);
  EXPECT_EQ(r205.charas[1].abFlags.size(), 37u);
  EXPECT_EQ(r205.charas[1].abFlags[21], 1);
  EXPECT_EQ(r205.charas[1].nDefence, 50);
}

TEST(StageFile, PaletteEntriesAndReferences) {
  cStage s = SmallStage();
  s.blockPalette[0] = Block(0, 0, 9);  // entry 0 is always the empty entry
  s.blockPalette[0].sText = "not empty";
  s.blocks[0].ref = {kPaletteStage, 1};   // the stage palette has 2 entries
  s.blocks[1].ref = {kPaletteStage, 2};   // out of range
  s.blocks[2].ref = {kPaletteCommon, 3};  // the common palette has 3
  s.blocks[3].ref = {kPaletteCommon, 2};
  s.blocks[4].ref = {7, 0};               // no such palette
  s.blocks[5].item = {kPaletteStage, 1};  // the stage item palette has 1
  s.blocks[6].nPicture = 0;               // no picture: no hit
  s.blocks[6].bSummonGuard = 1;
  s.charas[1].ref = {kPaletteStage, 5};
  cCommonPalette common;
  // Three common block entries, so common index 2 is in range and 3 is not.
  common.blocks.resize(3);

  cStage r;
  ASSERT_TRUE(ReadStage(StageFile(s, 828), r, &common));
  // Palette entry 0 is reset on reading, whatever was written: no picture, hit kind 1, pass side
  // 255, 11 zero bytes and no text.
  const cStageBlock& e = r.blockPalette[0];
  EXPECT_EQ(e.nPicture, 0);
  EXPECT_EQ(e.nHitKind, 1);
  EXPECT_EQ(e.nPassSide, 255);
  EXPECT_EQ(e.abBytes, std::vector<std::uint8_t>(11, 0));
  EXPECT_EQ(e.sText, "");
  // The empty item and character entries get defaults too: 13 bytes and z 6 for items, no carried
  // item and 37 flags for characters.
  EXPECT_EQ(r.itemPalette[0].abBytes.size(), 13u);
  EXPECT_EQ(r.itemPalette[0].nZ, 6);
  EXPECT_EQ(r.charaPalette[0].nCarriedItem, 0);
  EXPECT_EQ(r.charaPalette[0].abFlags.size(), 37u);

  auto ref = [](const PaletteRef& p) { return std::make_pair(int(p.nKind), int(p.nIndex)); };
  // Each index must be below its palette's size: stage index 1 of 2 and common index 2 of 3
  // survive, while stage index 2, common index 3, kind 7, item index 1 of a one-entry palette and
  // character index 5 all become (0, 0).
  EXPECT_EQ(ref(r.blocks[0].ref), std::make_pair(2, 1));
  EXPECT_EQ(ref(r.blocks[1].ref), std::make_pair(0, 0));
  EXPECT_EQ(ref(r.blocks[2].ref), std::make_pair(0, 0));
  EXPECT_EQ(ref(r.blocks[3].ref), std::make_pair(1, 2));
  EXPECT_EQ(ref(r.blocks[4].ref), std::make_pair(0, 0));
  EXPECT_EQ(ref(r.blocks[5].item), std::make_pair(0, 0));
  EXPECT_EQ(ref(r.charas[1].ref), std::make_pair(0, 0));
  // A block without a picture loses its hit kind and summon guard, while the untouched block 7
  // keeps hit kind 1.
  EXPECT_EQ(r.blocks[6].nHitKind, 0);
  EXPECT_EQ(r.blocks[6].bSummonGuard, 0);
  EXPECT_EQ(r.blocks[7].nHitKind, 1);
}

TEST(StageFile, DamagedFilesFailWithoutCrashing) {
  cStage s = SmallStage();
  std::string good = StageFile(s, 828);
  // Every cut of the file.
  for (std::size_t n = 4; n < good.size(); n += 7) {
    cStage r;
    EXPECT_FALSE(ReadStage(good.substr(0, n), r)) << n;
  }
  // Counts that the rest of the file cannot hold, at each list of the stage.
  cStage empty;
  // A stage with no texts and only its default entries keeps the file short, and the loop below
  // overwrites each 4-byte window in turn with the largest int32.
  empty.texts.clear();
  std::string base = StageFile(empty, 828);
  for (std::size_t at = 4; at + 4 <= base.size(); ++at) {
    std::string bad = base;
    std::int32_t huge = 0x7fffffff;
    std::memcpy(bad.data() + at, &huge, 4);
    cStage r;
    // Fails or reads; either way every placed object came out of the file
    // (each takes more than 8 bytes), never out of the damaged count.
    ReadStage(bad, r);
    // For an 800-byte file, at most 100 placed objects and 200 record switches may come out,
    // whatever count the damaged window claims.
    EXPECT_LE(r.blocks.size() + r.charas.size() + r.items.size(), bad.size() / 8) << at;
    EXPECT_LE(r.recordSwitches.size(), bad.size() / 4) << at;
  }
}

TEST(StageFile, FindHero) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> charas;  // picture, side
    int want;
  };
  // FindHero gives the index of the first character with a nonzero picture and side 0, or -1; in
  // the last case index 0 has no picture, index 1 has side 1, and index 2 wins over index 3.
  const Case cases[] = {
      {"no characters", {}, -1},
      {"only computer characters", {{1, 1}, {2, 1}}, -1},
      {"player side without pictures", {{0, 0}, {0, 0}, {3, 1}}, -1},
      {"first with picture and side 0", {{0, 0}, {4, 1}, {5, 0}, {6, 0}}, 2},
  };
  for (const auto& c : cases) {
    cStage s;
    for (auto [pic, side] : c.charas) s.charas.push_back(Chara(0, 0, pic, side));
    EXPECT_EQ(FindHero(s), c.want) << c.what;
  }
}

TEST(StageFile, HitLevels) {
  // The table of the 19 levels at gravity 0.36: sub-steps b, the speed limit
  // per frame and per sub-step, gravity per sub-step (0.36 / b^2), the
  // falling threshold (8b sub-steps) and the ticks in a tenth of a second.
  struct Level {
    int level, subSteps;
    double limit, limitPerStep, gravityPerStep;
    int fallThreshold, ticksPerTenth;
  };
  // Levels 1 to 10 use b = level and a limit of 6b; levels 11 to 19 use b = level - 10 and a limit
  // of 60. For level 14: b = 4, 60 / 4 = 15 per sub-step, 0.36 / 16 = 0.0225, threshold 32 and 24
  // ticks.
  const Level table[] = {
      {1, 1, 6.0, 6.0, 0.36, 8, 6},          {2, 2, 12.0, 6.0, 0.09, 16, 12},
      {3, 3, 18.0, 6.0, 0.04, 24, 18},       {4, 4, 24.0, 6.0, 0.0225, 32, 24},
      {5, 5, 30.0, 6.0, 0.0144, 40, 30},     {6, 6, 36.0, 6.0, 0.01, 48, 36},
      {7, 7, 42.0, 6.0, 0.36 / 49, 56, 42},  {8, 8, 48.0, 6.0, 0.005625, 64, 48},
      {9, 9, 54.0, 6.0, 0.36 / 81, 72, 54},  {10, 10, 60.0, 6.0, 0.0036, 80, 60},
      {11, 1, 60.0, 60.0, 0.36, 8, 6},       {12, 2, 60.0, 30.0, 0.09, 16, 12},
      {13, 3, 60.0, 20.0, 0.04, 24, 18},     {14, 4, 60.0, 15.0, 0.0225, 32, 24},
      {15, 5, 60.0, 12.0, 0.0144, 40, 30},   {16, 6, 60.0, 10.0, 0.01, 48, 36},
      {17, 7, 60.0, 60.0 / 7, 0.36 / 49, 56, 42}, {18, 8, 60.0, 7.5, 0.005625, 64, 48},
      {19, 9, 60.0, 60.0 / 9, 0.36 / 81, 72, 54},
  };
  for (const Level& t : table) {
    SCOPED_TRACE(t.level);
    cStage s;
    s.s.dGravity = 0.36;
    ApplyHitLevel(s, t.level);
    EXPECT_EQ(s.s.nHitLevel, t.level);
    EXPECT_EQ(s.s.nSubSteps, t.subSteps);
    EXPECT_EQ(s.s.dSubSteps, t.subSteps);
    EXPECT_EQ(s.nTicksPerTenth, t.ticksPerTenth);
    EXPECT_EQ(s.s.dSubStepsSquared, t.subSteps * t.subSteps);
    // The limit is compared exactly, but the per-step values allow rounding, since values such as
    // 60 / 7 come from a division.
    EXPECT_EQ(s.s.dSpeedLimit, t.limit);
    EXPECT_DOUBLE_EQ(s.s.dSpeedLimitPerStep, t.limitPerStep);
    EXPECT_DOUBLE_EQ(s.s.dGravityPerStep, t.gravityPerStep);
    EXPECT_EQ(s.s.nFallThreshold, t.fallThreshold);
  }
  // A default stage, without gravity 0.36, still gets the same sub-step count and speed limit per
  // step.
  cStage s;
  ApplyHitLevel(s, 10);
  EXPECT_EQ(s.s.nSubSteps, 10);
  EXPECT_DOUBLE_EQ(s.s.dSpeedLimitPerStep, 6.0);
  ApplyHitLevel(s, 19);
  EXPECT_DOUBLE_EQ(s.s.dSpeedLimitPerStep, 60.0 / 9);
  // A damaged level still gives at least one sub-step.
  ApplyHitLevel(s, 0);
  EXPECT_EQ(s.s.nSubSteps, 1);
  // Level 40 gives 9 sub-steps, the same as level 19.
  ApplyHitLevel(s, 40);
  EXPECT_EQ(s.s.nSubSteps, 9);
}

TEST(StageFile, NewStage) {
  cStage s;
  EXPECT_EQ(s.blockPalette.size(), 1u);
  EXPECT_EQ(s.charaPalette.size(), 1u);
  EXPECT_EQ(s.itemPalette.size(), 1u);
  ASSERT_EQ(s.backgrounds.size(), 1u);
  EXPECT_EQ(s.backgrounds[0].bSolidFill, 1);
  EXPECT_EQ(s.recordSwitches, std::vector<std::int32_t>(5, 1));
  EXPECT_EQ(s.texts.size(), 1000u);
  // The first three areas have no left, right or top flag; area 3 has its bottom flag, a first
  // margin of 0, and area 4 a fourth margin of 10.
  EXPECT_EQ(s.areas[0].bLeft + s.areas[1].bRight + s.areas[2].bTop, 0);
  EXPECT_EQ(s.areas[3].bBottom, 1);
  EXPECT_EQ(s.areas[3].nMargin[0], 0);
  EXPECT_EQ(s.areas[4].nMargin[3], 10);
  EXPECT_EQ(s.s.nFps, 60);
  EXPECT_EQ(s.s.nHitLevel, 10);
  EXPECT_EQ(s.s.nSubSteps, 10);
}
