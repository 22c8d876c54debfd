// System.dat: layout by version, the upgrades, and the rules the stage asks.
#include <gtest/gtest.h>

#include "DataFixtures.hpp"
#include "data/SystemData.hpp"
#include "core/Text.hpp"

using datatest::Bytes;

namespace {
// A System.dat of version v written from s, containers included.
std::string SystemFileAsVersion(SystemData& s, int v) {
  // Writes the version int and the base body for that version, then each container as a 32-bit
  // count followed by its items. The blocks that versions add are written only above the version
  // that brought them, so the result has the layout an older writer would have produced.
  Bytes b;
  b.I32(v).Append(datatest::BodyAsVersion(s, v));
  auto bytes = [&](const std::vector<std::uint8_t>& a) {
    b.I32(static_cast<std::int32_t>(a.size()));
    for (auto x : a) b.U8(x);
  };
  auto ints = [&](const std::vector<int>& a) {
    b.I32(static_cast<std::int32_t>(a.size()));
    for (int x : a) b.I32(x);
  };
  auto texts = [&](const std::vector<std::string>& a) {
    b.I32(static_cast<std::int32_t>(a.size()));
    for (const auto& t : a) b.Text(t);
  };
  // Record lists write each record's body as version v, so the records drop fields that v
  // predates.
  auto list = [&](auto& records) {
    b.I32(static_cast<std::int32_t>(records.size()));
    for (auto& r : records) b.Append(datatest::BodyAsVersion(r, v));
  };
  bytes(s.carryOver);
  // Files of version 500 or lower carry no reset flags, so the reader must supply them; the
  // 250/260 test expects 25.
  if (v > 500) bytes(s.resetFlags);
  list(s.statusItems);
  ints(s.lives);
  if (v > 190) ints(s.unlimitedLives);
  // Rankings exist only above 185, and each ranking body is followed directly by its own genre
  // byte list, not by a separate block.
  if (v > 185) {
    b.I32(static_cast<std::int32_t>(s.rankings.size()));
    for (auto& r : s.rankings) {
      b.Append(datatest::BodyAsVersion(r, v));
      bytes(r.genres);
    }
  }
  texts(s.labels);
  texts(s.systemSounds);
  ints(s.sceneMusic);
  if (v > 201) bytes(s.sceneMusicFlags);
  list(s.titleMenu);
  list(s.mapMenu);
  list(s.optionMenu);
  // The order of these blocks is the layout the read is tested against; a block written out of
  // place would shift every field after it.
  if (v > 673) texts(s.rankingModes);
  list(s.iniKeys);
  return b.str();
}

// The base body of versions 250 and 260 written out by hand, then the
// containers of those versions.
std::string HandMadeFile(int version) {
  // The second int written is 30 for version 250 and 29 for version 260. The test checks that both
  // files yield the same fields.
  Bytes b;
  b.I32(version).I32(version == 250 ? 30 : 29);
  b.I32(1).I32(1000).I32(0).I32(0);  // extra life on, points, drawing option, icons
  b.I32(5).I32(1).I32(1).I32(0).I32(1);  // face, centring, test flows, option 7, title picture
  b.I32(1).I32(1).I32(0).I32(8).I32(1);  // lives stock, item 11 (two), challenge count and fixed flag
  for (int x : {0, 0, 1, 1, 0, 0, 1, 1, 0, 1}) b.I32(x);  // item 13
  b.I32(1).U8(255).U8(0).U8(255);  // full-colour project, magenta
  b.I32(0);                       // item 15
  // Version 250 carries one extra int here, which the reader must skip. If the skip were wrong,
  // the title and every later field would be misread, and the checks on title, carryOver and lists
  // would fail.
  if (version == 250) b.I32(777);  // read and dropped
  b.I32(1).Text("title");
  b.I32(24);
  // 24 carry-over bytes, which a 250/260 read keeps at 24. A file below 210 with 24 bytes grows to
  // 26 (see UpgradeValuesDependOnTheVersion).
  for (int i = 0; i < 24; ++i) b.U8(static_cast<std::uint8_t>(i));
  b.I32(0);                               // status items
  b.I32(4).I32(3).I32(3).I32(3).I32(3);   // lives
  b.I32(4).I32(0).I32(0).I32(0).I32(1);   // unlimited lives
  b.I32(0);                               // rankings
  b.I32(2).Text("W").Text("S");           // labels
  b.I32(0).I32(0).I32(0);                 // sounds, scene music, music flags
  b.I32(0).I32(0).I32(0);                 // menus
  b.I32(0);                               // keys
  return b.str();
}

TEST(SystemData, Version250DropsOneIntThatVersion260DoesNotHave) {
  for (int version : {250, 260}) {
    SCOPED_TRACE(version);
    SystemData s;
    ASSERT_TRUE(datatest::ReadBytes(s, HandMadeFile(version)));
    EXPECT_EQ(s.title, "title");
    EXPECT_EQ(s.nFontFace, 5);
    EXPECT_EQ(s.nColourKind, 1);
    EXPECT_EQ(s.transB, 255);
    EXPECT_EQ(s.bDirectTakeOver, 1);
    EXPECT_EQ(s.carryOver.size(), 24u);
    EXPECT_EQ(s.unlimitedLives[3], 1);
    // Later lists are upgraded to their current form.
    ASSERT_EQ(s.labels.size(), 29u);
    EXPECT_EQ(s.labels[1], "S");
    EXPECT_EQ(SjisToUtf8(s.labels[22]), "マップへ戻る");
    // The file has no status items, yet five come back, with defaults such as the threshold 33 on
    // item 2 and a percent flag on item 3.
    ASSERT_EQ(s.statusItems.size(), 5u);
    EXPECT_EQ(s.statusItems[2].nLowThreshold, 33);
    EXPECT_EQ(s.statusItems[3].bThresholdPercent, 1);
    EXPECT_EQ(s.statusItems[1].nLowThreshold, 0);
    EXPECT_EQ(s.resetFlags.size(), 25u);
    // Play options that the file predates take their upgrade values.
    EXPECT_EQ(s.Option(kOptMove260), 1);
    EXPECT_EQ(s.Option(kOptDeathContact272), 0);
    EXPECT_EQ(s.Option(kOptPulseStep), 16);
    EXPECT_EQ(s.Option(kOptPaletteRotation8), 0);  // full-colour project
    EXPECT_EQ(s.Option(kOptBlockSummonGuardAlone), 1);     // 616 or older
    EXPECT_EQ(s.Option(kOptSetStage826), 1);
    EXPECT_EQ(s.bStorySaves, 0);
    EXPECT_EQ(s.nDDDepth, 2);
  }
}

// Of the ten old keys, Direct3D to VSync stay at indices 0 to 3. Three font and video keys are
// inserted at 4 to 6, ShowFps and FreeStage move to 7 and 8, and English ends the list. The stored
// defaults move with their keys: FreeStage's 7 is found at index 8.
TEST(SystemData, KeysOfVersion560EndInTheCurrentOrder) {
  SystemData s;
  const char* old[] = {"Direct3D", "WindowMode", "Bpp", "VSync", "ShowFps", "FreeStage", "x", "y", "z", "w"};
  s.iniKeys.clear();
  for (const char* k : old) s.iniKeys.emplace_back(k, 0);
  s.iniKeys[5].nDefault = 7;
  std::string file = SystemFileAsVersion(s, 560);
  SystemData t;
  ASSERT_TRUE(datatest::ReadBytes(t, file));
  std::vector<std::string> names;
  for (const auto& k : t.IniKeys()) names.push_back(k.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Direct3D", "WindowMode", "Bpp", "VSync", "D3D_FontCache", "DD_FontCache",
                                             "DD_VideoStretch", "ShowFps", "FreeStage", "English"}));
  EXPECT_EQ(t.IniKeys()[5].nDefault, 1);
  EXPECT_EQ(t.IniKeys()[8].nDefault, 7);
}

// A version 280 list of four keys comes back as ten. Its first key becomes Direct3D with default
// 1, and VSync's stored default of 5 reads back as 2.
TEST(SystemData, OlderKeyListGetsDirect3DAndALimitedVSync) {
  SystemData s;
  s.iniKeys.clear();
  for (const char* k : {"Old", "WindowMode", "Bpp", "VSync"}) s.iniKeys.emplace_back(k, 5);
  SystemData t;
  ASSERT_TRUE(datatest::ReadBytes(t, SystemFileAsVersion(s, 280)));
  auto keys = t.IniKeys();
  ASSERT_EQ(keys.size(), 10u);
  EXPECT_EQ(keys[0].name, "Direct3D");
  EXPECT_EQ(keys[0].nDefault, 1);
  EXPECT_EQ(keys[3].nDefault, 2);
  EXPECT_EQ(keys[9].name, "English");
}

TEST(SystemData, LabelsOfVersion755AreFilledTo29) {
  SystemData s;
  s.labels.resize(22);
  SystemData t;
  ASSERT_TRUE(datatest::ReadBytes(t, SystemFileAsVersion(s, 755)));
  ASSERT_EQ(t.labels.size(), 29u);
  EXPECT_EQ(SjisToUtf8(t.labels[22]), "マップへ戻る");
}

TEST(SystemData, UpgradeValuesDependOnTheVersion) {
  struct Case {
    int version;
    int guardAlone, storyBack, carryOver, setStage826;
  };
  // Every option is written as 9, so an expected 9 means the file's value was kept and any other
  // number is an upgrade value. The 209 case writes 24 carry-over bytes and reads back 26.
  for (Case c : {Case{616, 1, 0, 25, 1}, Case{620, 0, 0, 25, 1}, Case{209, 1, 0, 26, 1}, Case{826, 9, 9, 25, 1},
                 Case{828, 9, 9, 25, 9}}) {
    SCOPED_TRACE(c.version);
    SystemData s;
    for (int& o : s.options) o = 9;
    s.carryOver.assign(c.version < 210 ? 24 : 25, 4);
    SystemData t;
    ASSERT_TRUE(datatest::ReadBytes(t, SystemFileAsVersion(s, c.version)));
    EXPECT_EQ(t.Option(kOptBlockSummonGuardAlone), c.guardAlone);
    EXPECT_EQ(t.Option(kOptStoryBackToMap), c.storyBack);
    EXPECT_EQ(t.carryOver.size(), static_cast<std::size_t>(c.carryOver));
    EXPECT_EQ(t.Option(kOptSetStage826), c.setStage826);
    if (c.version < 210) {
      // Every byte written was 4, so a 0 at index 9 shows the read reshapes the list and does not
      // only append to it.
      EXPECT_EQ(t.carryOver[9], 0);
    }
  }
}

TEST(SystemData, NewRecordRoundTripsAndHoldsTheDefaults) {
  SystemData s;
  EXPECT_EQ(SjisToUtf8(s.FontFace()), "ＭＳ Ｐゴシック");
  EXPECT_EQ(SjisToUtf8(s.titleMenu[6].label), "しゅうりょう");
  EXPECT_EQ(SjisToUtf8(s.Label(28)), "F3キーでランキングへ登録");
  EXPECT_EQ(s.IniKeys()[0].nDefault, 2);
  std::string file = datatest::WriteBytes(s);
  SystemData t;
  ASSERT_TRUE(datatest::ReadBytes(t, file));
  // Default record survives a write, read and write with identical bytes, so every default field
  // is written and read back in step.
  EXPECT_EQ(datatest::WriteBytes(t), file);
}

TEST(SystemData, TakeOverFollowsThePlayKind) {
  SystemData s;
  s.bStoryTakeOver = 1;
  s.bDirectTakeOver = 0;
  // Story take-over is on and direct take-over off. Kinds 0 and 3 report a take-over, while kinds
  // 1 and 2 (the latter with the flag true) do not.
  EXPECT_TRUE(TakesOverVariables(s, 0, false));
  EXPECT_FALSE(TakesOverVariables(s, 1, false));
  EXPECT_FALSE(TakesOverVariables(s, 2, true));
  EXPECT_TRUE(TakesOverVariables(s, 3, false));
}

TEST(SystemData, PauseMenuOffersRetryAndMapOnlyWhenAllowed) {
  SystemData s;
  s.bStoryRetry = 1;
  s.options[kOptStoryBackToMap] = 1;
  s.bChallengeRetry = 0;
  using E = std::array<bool, 4>;
  // Entries 2 and 3 are on only where the kind and the flags allow them. Kind 0 offers both when
  // the third argument is true and neither when it is false; kind 1 offers neither; kind 2 offers
  // only entry 2.
  EXPECT_EQ(PauseMenuEntries(s, 0, true, false), (E{true, true, true, true}));
  EXPECT_EQ(PauseMenuEntries(s, 0, false, false), (E{true, true, false, false}));
  EXPECT_EQ(PauseMenuEntries(s, 1, true, true), (E{true, true, false, false}));
  EXPECT_EQ(PauseMenuEntries(s, 2, true, true), (E{true, true, true, false}));
}

TEST(SystemData, ExtraLivesByScoreStopAt99) {
  SystemData s;
  s.bExtraLifeByScore = 1;
  s.nExtraLifeScore = 1000;
  // Going from 900 to 3100 with a step of 1000 passes 1000, 2000 and 3000, giving 3 lives. With 98
  // lives held only 1 fits under 99, and at 999999 none fit. A step of 0 grants none.
  EXPECT_EQ(ExtraLivesForScore(s, 900, 3100, 5), 3);
  EXPECT_EQ(ExtraLivesForScore(s, 900, 3100, 98), 1);
  EXPECT_EQ(ExtraLivesForScore(s, 900, 3100, 999999), 0);
  s.nExtraLifeScore = 0;
  EXPECT_EQ(ExtraLivesForScore(s, 900, 3100, 5), 0);
}
}  // namespace
