// Database record kinds, their version rules, the load order and the derived
// tables.
#include <gtest/gtest.h>

#include "DataFixtures.hpp"
#include "data/Database.hpp"
#include "data/ProjectPaths.hpp"
#include "core/Text.hpp"

using datatest::Bytes;

namespace {
// Opens the bytes as a record stream and reads a counted list from it. A failed open or read
// counts as a test failure, but whatever was read is still returned so the caller's own checks
// run.
template <class R>
std::vector<R> ReadList(const std::string& file) {
  std::vector<R> list;
  auto in = OpenRecordBytes(file, "test");
  EXPECT_NE(in, nullptr);
  if (in) {
    EXPECT_TRUE(ReadCountedList(*in, list)) << in->Error();
  }
  return list;
}

// Three swords are written at versions 827 and 828. Only the 827 list is expected to reach 128
// entries after UpgradeSwordList, and the third entry keeps its name either way.
TEST(Database, SwordListOfAnOlderFileHoldsExactly128) {
  for (int version : {827, 828}) {
    std::vector<SwordType> swords(3);
    swords[2].name = "last";
    swords[2].frames.resize(1);
    std::string file = Bytes().I32(version).I32(3).str();
    for (auto& s : swords) file += datatest::BodyAsVersion(s, version) + Bytes().I32(0).str();
    auto list = ReadList<SwordType>(file);
    UpgradeSwordList(list, version);
    EXPECT_EQ(list.size(), version == 827 ? 128u : 3u);
    EXPECT_EQ(list[2].name, "last");
  }
}

TEST(Database, OldAnimeSetKeepsFourAnimationsNamedForFlight) {
  // Version 118: name, two ints (no flight column), then six animations,
  // each with its three values, a name and no frames.
  Bytes b;
  // Traced against the framing of BodyAsVersion: version 118 and one set, then a field count of 2
  // holding 1 and 2, a string count of 1 and the name.
  b.I32(118).I32(1).I32(2).I32(1).I32(2).I32(1).Text("set");
  b.I32(6);
  // Each animation has a field count of 3 (an int16, a byte and an int16), one name string, then a
  // frame count of 0.
  for (int i = 0; i < 6; ++i) b.I32(3).I16(0).U8(0).I16(0).I32(1).Text("a" + std::to_string(i)).I32(0);
  auto sets = ReadList<AnimeSet>(b.str());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].nInvincibleColumn, 1);
  EXPECT_EQ(sets[0].nFlightColumn, 0);
  // Six stored animations come back as four: index 1 keeps its name from the file, while indexes 2
  // and 3 carry the flight names.
  ASSERT_EQ(sets[0].anims.size(), 4u);
  EXPECT_EQ(sets[0].anims[1].name, "a1");
  EXPECT_EQ(SjisToUtf8(sets[0].anims[2].name), "飛行");
  EXPECT_EQ(SjisToUtf8(sets[0].anims[3].name), "飛行移動");
}

TEST(Database, FlagWordsAndPlayParameterFollowTheVersion) {
  // Version 150: no flag word, the file name follows the name directly.
  auto sounds = ReadList<SoundEntry>(Bytes().I32(150).I32(1).I32(0).I32(2).Text("jump").Text("jump.wav").str());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].file, "jump.wav");
  // Version 152 stores a flag word but it is read as 0 before 153.
  auto pics = ReadList<PictureEntry>(Bytes().I32(152).I32(1).I32(1).I32(9).I32(2).Text("p").Text("p.bmp").str());
  EXPECT_EQ(pics[0].dwFlags, 0);
  auto pics153 = ReadList<PictureEntry>(Bytes().I32(153).I32(1).I32(1).I32(9).I32(2).Text("p").Text("p.bmp").str());
  EXPECT_EQ(pics153[0].dwFlags, 9);
  // Version 813: no play parameter, every entry plays at 100.
  auto bgms = ReadList<BgmEntry>(
      Bytes().I32(813).I32(2).I32(1).I32(0).I32(2).Text("a").Text("a.mid").I32(1).I32(0).I32(2).Text("b").Text("b.ogg").str());
  ASSERT_EQ(bgms.size(), 2u);
  EXPECT_EQ(bgms[1].nPlayParam, 100);
  EXPECT_EQ(bgms[1].file, "b.ogg");
}

TEST(Database, EffectsOfVersion510GetTheNewParameterDefaults) {
  // One entry of six fields (the kind, 5, 0, 32, 7, 7), then the name. Cases that the defaults
  // skip read nParam[3] and nParam[4] as 7 and 7.
  auto effectFile = [](int version, int kind) {
    return Bytes().I32(version).I32(1).I32(6).I32(kind).I32(5).I32(0).I32(32).I32(7).I32(7).I32(1).Text("e").str();
  };
  struct Case {
    int kind, version, param4, param5;
  };
  for (Case c : {Case{4, 510, 7, 2}, Case{5, 510, 7, 2}, Case{10, 510, 2, 7}, Case{4, 511, 7, 7}, Case{6, 510, 7, 7}}) {
    auto list = ReadList<CharaEffect>(effectFile(c.version, c.kind));
    EXPECT_EQ(list[0].nParam[3], c.param4) << c.kind << "/" << c.version;
    EXPECT_EQ(list[0].nParam[4], c.param5) << c.kind << "/" << c.version;
  }
  for (Case c : {Case{6, 510, 7, 8}, Case{7, 510, 7, 10}, Case{10, 510, 8, 7}, Case{4, 510, 7, 7}}) {
    auto list = ReadList<ScrEffect>(effectFile(c.version, c.kind));
    EXPECT_EQ(list[0].nParam[3], c.param4) << c.kind;
    EXPECT_EQ(list[0].nParam[4], c.param5) << c.kind;
  }
}

TEST(Database, AnimationTablesMarkTheLoopAndEnd) {
  std::vector<AnimeFrame> frames(3);
  frames[0] = {};
  frames[0].nCell = 5, frames[0].nDuration = 2;
  frames[1].nCell = 6, frames[1].nDuration = 1, frames[1].nLoop = 1;
  frames[2].nCell = 7, frames[2].nDuration = 3;
  auto steps = BuildAnimSteps(frames, false);
  ASSERT_EQ(steps.size(), 4u);
  // The frames have durations 2, 1 and 3, with a loop mark on the second; a fourth step closes the
  // table. The 12 here, like the 24 for the effect's duration of 4, matches six frames per unit of
  // duration.
  EXPECT_EQ(steps[0].nFrames, 12);
  EXPECT_EQ(steps[0].bLoop, 0);
  EXPECT_EQ(steps[1].bLoop, 1);
  EXPECT_EQ(steps[2].bLoop, 1);
  EXPECT_EQ(steps[3].nCell, -4);
  auto first = BuildAnimSteps(frames, true);
  EXPECT_EQ(first[0].nFrames, 0);
  EXPECT_EQ(first[0].bLoop, 1);
  EXPECT_EQ(first[3].nCell, -2);
  EXPECT_EQ(first[3].bLoop, 1);

  std::vector<EffectFrame> eff(1);
  eff[0].nCell = 3, eff[0].nDuration = 4;
  auto e = BuildEffectSteps(eff, false);
  EXPECT_EQ(e[0].nFrames, 24);
  EXPECT_EQ(e[0].bLoop, 0);
  EXPECT_EQ(e[1].nCell, -4);
}

class DatabaseLoad : public datatest::GameDirTest {};

TEST_F(DatabaseLoad, LoadsTheTenFilesAndStopsAtTheFirstBadOne) {
  // Empty lists, written in lower case: names match whatever their case.
  for (const char* p : paths::kDatabase) {
    // A path of the form data\database\Effect.dat, as OpenRecordFileRead is given below, has its
    // separators at positions 4 and 13. This line turns it into data/database/Effect.dat before
    // lowercasing.
    std::string rel = std::string(p).replace(4, 1, "/").replace(13, 1, "/");
    for (auto& c : rel) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Write(rel, Bytes().I32(828).I32(0).str());
  }
  ProjectDatabase db;
  EXPECT_TRUE(LoadDatabase(db));
  EXPECT_TRUE(db.swordTypes.empty());

  // Version 829 is newer than the loader accepts. The whole load fails, OpenRecordFileRead returns
  // null with newer set, and the effect list stays empty.
  Write("data/database/effect.dat", Bytes().I32(829).I32(0).str());
  ProjectDatabase again;
  EXPECT_FALSE(LoadDatabase(again));
  bool newer = false;
  EXPECT_EQ(OpenRecordFileRead("data\\database\\Effect.dat", FileKind::Database, &newer), nullptr);
  EXPECT_TRUE(newer);
  EXPECT_TRUE(again.charaEffects.empty());
}
}  // namespace
