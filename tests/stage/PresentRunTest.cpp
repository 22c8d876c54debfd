// What commands show and play over the stage, run by the real program:
// message windows, pictures, the screen effect, the screen colour, the
// background layers, sounds and music, read back from the state dumps and
// screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "support/Screenshot.hpp"
#include "stage/StageGame.hpp"
#include "stage/play/TextVars.hpp"

namespace {

using stagegame::DumpFrames;
using stagegame::FloorAndHero;
using stagegame::json;
using stagegame::MakeGame;
using testsupport::TempDir;
using testsupport::WriteFile;

// A command of `kind` with its parameters (the rest of its kind's count 0)
// and text.
json Cmd(const std::string& kind, std::vector<int> params, const std::string& text = "") {
  const std::map<std::string, std::size_t> counts = {
      {"メッセージ", 18}, {"ピクチャーの表示", 15}, {"画面エフェクトの実行", 3}, {"画面の色を変更", 8},
      {"効果音の再生", 1}, {"BGMの再生", 2},       {"背景の変更", 2}};
  params.resize(counts.at(kind), 0);
  return {{"nKind", kind}, {"params", params}, {"sText", text}};
}

// The hero runs `cmds` from the first play frame on: a flow that the stage's
// start starts.
void AtStart(json& s, const std::vector<json>& cmds) {
  FloorAndHero(s);
  json starter = {{"nKind", "フローの操作"}, {"bNoWait", 1}, {"params", {0, 2, 1, 0}}};
  s["charas"][0]["flows"] = {{{"nTrigger", 21}, {"cmds", {starter}}}, {{"nTrigger", 22}, {"nFlowId", 1}, {"cmds", cmds}}};
}

const json& Present(const json& dump) { return dump["play"]["present"]; }

// Message parameters: position 0, display mode p6, time p7, stop p8,
// substitution p9, frame p14, one frame p17.
std::vector<int> MessageParams(int mode, int tenths, bool stops, bool oneFrame = false) {
  std::vector<int> p(18, 0);
  p[6] = mode;
  p[7] = tenths;
  p[8] = stops;
  p[9] = 1;
  p[14] = 1;
  p[17] = oneFrame;
  return p;
}

TEST(Present, VariableReferencesAreReplacedOrLeftAsWritten) {
  std::vector<int> common(1001, 0);
  std::vector<std::int32_t> stage(1000, 0);
  common[1] = 7;
  common[2] = -42;
  common[3] = 42;
  common[1000] = 5;
  common[6] = INT_MIN;
  stage[5] = 123;
  struct Case {
    const char* text;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"#C3", "42"},          {"#C3_5.", "   42"},   {"#C3_5Z", "00042"},   {"#C3_P", "+42"},
      {"#C2_4", "-  42"},     {"#C1_3", "  7"},      {"#C1_3Z", "007"},     {"#C4", "0"},
      {"#C1000", "5"},        {"#c3_p", "+42"},      {"#3C", "42"},         {"#CS3", "42"},
      {"#S5", "123"},         {"#s5.", "123"},       {"#C3_12", "42"},      {"#C3_92", "42"},
      {"#C3..", "42."},       {"a#C3b#C1", "a42b7"}, {"##C3", "#42"},       {"#C6", "-2147483648"},
      {"#C2_P", "-42"},       {"#C4_P.", "+0"},
      // Not a variable: shown as written.
      {"#C1001", "#C1001"},   {"#C0", "#C0"},        {"#3", "#3"},          {"#C", "#C"},
      {"#S1000", "#S1000"},   {"#", "#"},            {"#_5C3", "#_5C3"},    {"#C99999999999", "#C99999999999"},
      // Shift_JIS characters pass through whole.
      {"\x82\xa0#C3\x82\xa2", "\x82\xa0" "42\x82\xa2"},
  };
  for (const Case& c : cases) EXPECT_EQ(SubstituteVariables(c.text, common, stage), c.shown) << c.text;
}

TEST(Present, AMessageThatWaitsForTheKeyHoldsThePlayUntilButtonZero) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    AtStart(s, {Cmd("メッセージ", MessageParams(0, 0, true), "こんにちは #C1_3Z #C0\n二行目")});
  });
  WriteFile(dir / "script.txt", "60-65 - 0\n");
  auto dumps = DumpFrames(dir, 90, {"--input", (dir / "script.txt").string()});
  int first = 0, last = 0;
  for (int f = 1; f < static_cast<int>(dumps.size()); ++f)
    if (dumps[f].contains("play") && !Present(dumps[f])["messages"].empty()) {
      if (!first) first = f;
      last = f;
    }
  ASSERT_GT(first, 0);
  // Shown until the frame before the press; the play stood still meanwhile.
  EXPECT_EQ(last, 59);
  const int held = dumps[first]["play"]["framesSinceSetup"].get<int>();
  for (int f = first; f <= last; ++f) {
    const json& m = Present(dumps[f])["messages"][0];
    EXPECT_EQ(m["text"], "こんにちは 000 #C0\n二行目");
    EXPECT_TRUE(m["stops"].get<bool>());
    EXPECT_EQ(dumps[f]["play"]["framesSinceSetup"].get<int>(), held) << f;
    EXPECT_EQ(dumps[f]["sounds"]["recent"].back(), 11) << f;  // the message's sound
  }
  // The press ends the wait with sound 12, and the play moves on.
  EXPECT_EQ(dumps[60]["sounds"]["recent"].back(), 12);
  EXPECT_EQ(dumps[61]["play"]["framesSinceSetup"].get<int>(), held + 1);
  EXPECT_TRUE(Present(dumps[61])["messages"].empty());
}

TEST(Present, TimedMessagesLastTheirFramesWithoutStoppingThePlay) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    // Six frames, one frame, and no time at all, all shown in one tick.
    std::vector<json> cmds = {Cmd("メッセージ", MessageParams(2, 1, false), "A"),
                              Cmd("メッセージ", MessageParams(2, 0, false, true), "B"),
                              Cmd("メッセージ", MessageParams(2, 0, false), "C")};
    for (json& c : cmds) c["bNoWait"] = 1;
    AtStart(s, cmds);
  });
  auto dumps = DumpFrames(dir, 40);
  std::map<std::string, std::vector<int>> seen;  // text -> play frames shown
  for (const json& d : dumps) {
    if (!d.contains("play")) continue;
    for (const json& m : Present(d)["messages"])
      seen[m["text"].get<std::string>()].push_back(d["play"]["framesSinceSetup"].get<int>());
  }
  ASSERT_EQ(seen["A"].size(), 6u);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(seen["A"][i], seen["A"][0] + static_cast<int>(i));
  ASSERT_EQ(seen["B"].size(), 1u);
  EXPECT_EQ(seen["B"][0], seen["A"][0]);
  EXPECT_EQ(seen.count("C"), 0u);
}


std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * 640 + x)] & 0xFFFFFF;
}

TEST(Present, APictureIsDrawnScaledAtItsScreenPositionForItsTime) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    // Picture 1 (64 x 64) at block (2, 3) plus (5, 7) dots, twice its size,
    // in front, for one tenth of a second.
    AtStart(s, {Cmd("ピクチャーの表示", {1, 3, 2, 3, 5, 7, 1, 200, 2, 1})});
  });
  auto dumps = DumpFrames(dir, 30, {"--screenshot", "20:" + (dir / "a.png").string()});
  std::vector<int> shownAt;
  for (int f = 1; f < static_cast<int>(dumps.size()); ++f) {
    if (!dumps[f].contains("play")) continue;
    const json& pictures = Present(dumps[f])["pictures"];
    if (pictures.empty()) continue;
    shownAt.push_back(f);
    EXPECT_EQ(pictures[0]["at"], json({69, 103}));
    EXPECT_EQ(pictures[0]["size"], json({128, 128}));
  }
  ASSERT_EQ(shownAt.size(), 6u);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(shownAt[i], shownAt[0] + static_cast<int>(i));
  // The same frame drawn with and without the picture: it covers its
  // scaled rectangle (its centre, the frame line 16 dots in) and nothing
  // beside it.
  const int shownFrame = shownAt[2];
  auto again = DumpFrames(dir, 30, {"--screenshot", std::to_string(shownFrame) + ":" + (dir / "b.png").string(),
                                    "--screenshot", std::to_string(shownAt.back() + 2) + ":" + (dir / "c.png").string()});
  const auto with = testsupport::ReadScreenshot(dir / "b.png"), without = testsupport::ReadScreenshot(dir / "c.png");
  EXPECT_NE(At(with, 69 + 64, 103 + 64), At(without, 69 + 64, 103 + 64));
  EXPECT_NE(At(with, 69 + 17, 103 + 64), At(with, 69 + 64, 103 + 64));
  EXPECT_EQ(At(with, 69 + 130, 103 + 64), At(without, 69 + 130, 103 + 64));
}

TEST(Present, AScreenEffectRunsForItsTimeAndEnds) {
  TempDir dir;
  MakeGame(dir, [](json& s) { AtStart(s, {Cmd("画面エフェクトの実行", {1, 0, 0})}); });
  auto dumps = DumpFrames(dir, 60);
  std::vector<int> running;
  for (const json& d : dumps)
    if (d.contains("play") && d["play"]["present"]["screenEffect"]["number"] == 1)
      running.push_back(d["play"]["framesSinceSetup"].get<int>());
  // Half a second counted in sixths of a tenth: it runs until the whole
  // tenths pass the time, 35 frames, then stops.
  ASSERT_EQ(running.size(), 35u);
  EXPECT_EQ(running.back() - running.front(), 34);
}

TEST(Present, TheScreenColourCoversTheScreenAtSixteenAndThirtyTwoBits) {
  for (const char* ini : {"Direct3D=1\nWindowMode=1\nBpp=32\nExit\n", "Direct3D=0\nWindowMode=0\nBpp=16\nExit\n",
                                 "Direct3D=0\nWindowMode=0\nBpp=32\nExit\n"}) {
    TempDir dir;
    // Pure red at full strength at once, then held.
    MakeGame(dir, [](json& s) { AtStart(s, {Cmd("画面の色を変更", {255, 0, 0, 100, 0, 0})}); });
    WriteFile(dir / "System.ini", ini);
    auto dumps = DumpFrames(dir, 20, {"--screenshot", "20:" + (dir / "red.png").string()});
    EXPECT_TRUE(dumps[20]["play"]["present"]["screenTint"]["active"].get<bool>()) << ini;
    const auto red = testsupport::ReadScreenshot(dir / "red.png");
    EXPECT_EQ(At(red, 320, 300), 0xFF0000u) << ini;
    EXPECT_EQ(At(red, 5, 470), 0xFF0000u) << ini;
  }
}

// A sky filled with palette index 0 (black) is painted afresh every frame:
// a blue tint at 50 % fading in over 60 frames shows exactly the level drawn
// in that frame over black, never the tints of earlier frames added up, and
// once the tint is taken back the sky is black again. Direct3D draws the
// tint as an overlay (blue 255 - level); 8-bit DirectDraw fades the palette
// toward blue (blue (255 x (256 - level)) >> 8).
TEST(Present, ASkyOfColourZeroShowsOnlyThisFramesTint) {
  struct Case {
    const char* ini;
    bool palette;
  };
  for (const Case& c : {Case{"Direct3D=1\nWindowMode=1\nBpp=32\nExit\n", false},
                        Case{"Direct3D=0\nWindowMode=0\nBpp=8\nExit\n", true}}) {
    SCOPED_TRACE(c.ini);
    TempDir dir;
    MakeGame(dir, [](json& s) {
      AtStart(s, {Cmd("画面の色を変更", {0, 0, 255, 50, 0, 10}), {{"nKind", "ウエイト"}, {"nUseTime", 15}},
                  Cmd("画面の色を変更", {0, 0, 0, 0, 1, 0})});
      json sky = {{"layerOn", 1}, {"solidFill", 1}, {"fillColour", 0}, {"front", 0},      {"rateX", 0.0},
                  {"rateY", 0.0}, {"autoScrollX", 0}, {"autoScrollY", 0}, {"picture", ""}, {"driftX", 0.0},
                  {"driftY", 0.0}};
      s["backgrounds"] = {sky};
    });
    WriteFile(dir / "System.ini", c.ini);
    const std::vector<int> frames = {14, 20, 30, 45, 60, 75, 90, 120};
    std::vector<std::string> shots;
    for (int f : frames) {
      shots.push_back("--screenshot");
      shots.push_back(std::to_string(f) + ":" + (dir / (std::to_string(f) + ".png")).string());
    }
    auto dumps = DumpFrames(dir, 120, shots);
    int tinted = 0;
    for (int f : frames) {
      SCOPED_TRACE(f);
      const json& tint = Present(dumps[static_cast<std::size_t>(f)])["screenTint"];
      const auto picture = testsupport::ReadScreenshot(dir / (std::to_string(f) + ".png"));
      const std::uint32_t sky = testsupport::PixelAt(picture, 400, 100);
      if (!tint["active"].get<bool>()) {
        EXPECT_EQ(sky, 0x000000u);
        continue;
      }
      ++tinted;
      const std::uint32_t level = tint["level"].get<std::uint32_t>();
      EXPECT_EQ(sky, c.palette ? (255 * (256 - level)) >> 8 : 255 - level) << tint;
    }
    EXPECT_GE(tinted, 4);
    // Full strength after the fade-in, and black after the restore.
    EXPECT_EQ(Present(dumps[90])["screenTint"]["level"], 127);
    EXPECT_FALSE(Present(dumps[120])["screenTint"]["active"].get<bool>());
  }
}

TEST(Present, SoundsMusicAndBackgroundsAreAskedForWhenTheCommandsRun) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    json background = s["backgrounds"].empty() ? json::object() : s["backgrounds"][0];
    background["layerOn"] = 1;
    s["backgrounds"] = {background, background};
    AtStart(s, {Cmd("効果音の再生", {1}), Cmd("BGMの再生", {1, 0}), Cmd("背景の変更", {1, 1}), Cmd("背景の変更", {0, 1}),
                Cmd("背景の変更", {2, 2})});
  });
  auto dumps = DumpFrames(dir, 20);
  const json& last = dumps[20];
  const json& recent = last["sounds"]["recent"];
  EXPECT_NE(std::find(recent.begin(), recent.end(), json(17)), recent.end()) << recent;  // project sound 1
  EXPECT_EQ(last["music"]["number"], 1);
  EXPECT_EQ(last["music"]["stageLoop"], 0);
  EXPECT_EQ(last["play"]["backgroundsOn"], json({false, false}));
}

// The stage's start cannot stop for a wait: a message there that would stop
// the play until button 0 is not shown at all, while one that does not stop
// it is; the play starts without any key.
TEST(Present, AStopOfThePlayAtTheStageStartIsRefused) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    json stops = Cmd("メッセージ", MessageParams(0, 0, true), "stops");
    json shown = Cmd("メッセージ", MessageParams(2, 20, false), "shown");
    stops["bNoWait"] = shown["bNoWait"] = 1;
    s["charas"][0]["flows"] = {{{"nTrigger", 21}, {"cmds", {stops, shown}}}};
  });
  auto dumps = DumpFrames(dir, 30);
  ASSERT_TRUE(dumps[30].contains("play"));
  EXPECT_GT(dumps[30]["play"]["framesSinceSetup"].get<int>(), 10);
  const json& messages = Present(dumps[30])["messages"];
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], "shown");
  const json& recent = dumps[30]["sounds"]["recent"];
  EXPECT_EQ(std::find(recent.begin(), recent.end(), json(11)), recent.end()) << recent;
}

// A flow of the stage's start runs its no-wait commands of the kinds from 16
// on at once, during the set-up, and skips every command that waits: its
// message and picture are there from the first frame on and stay; a waiting
// message never shows, and a picture taken away after a wait is taken away
// at once (a show, a wait and a take-away need a flow that the start only
// starts, as AtStart makes).
TEST(Present, AStageStartFlowShowsItsMessagesAndPicturesAtOnceAndSkipsItsWaits) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    auto picture = [](int number, int id) {
      return Cmd("ピクチャーの表示", {number, 3, 2, 3, 0, 0, 1, 100, 1, 0, 0, 0, 1, id});
    };
    std::vector<json> cmds = {picture(1, 1), picture(1, 2), Cmd("メッセージ", MessageParams(1, 0, false), "shown"),
                              Cmd("メッセージ", MessageParams(1, 0, false), "waits"),
                              {{"nKind", "ウエイト"}, {"nUseTime", 10}}, picture(0, 2)};
    for (json& c : cmds) c["bNoWait"] = c.value("sText", "") == "waits" || c["nKind"] == "ウエイト" ? 0 : 1;
    s["charas"][0]["flows"] = {{{"nTrigger", 21}, {"cmds", cmds}}};
  });
  auto dumps = DumpFrames(dir, 40);
  int checked = 0;
  for (const json& d : dumps) {
    if (!d.contains("play")) continue;
    SCOPED_TRACE(d["play"]["framesSinceSetup"].get<int>());
    const json& present = Present(d);
    ASSERT_EQ(present["messages"].size(), 1u);
    EXPECT_EQ(present["messages"][0]["text"], "shown");
    ASSERT_EQ(present["pictures"].size(), 1u);
    EXPECT_EQ(present["pictures"][0]["id"], 1);
    ++checked;
  }
  // From the first dump of the set-up to play frames well past the skipped wait.
  EXPECT_GT(checked, 30);
  EXPECT_EQ(dumps[1]["play"]["playFrames"], 0);
  EXPECT_GT(dumps[40]["play"]["playFrames"].get<int>(), 20);
}

}  // namespace
