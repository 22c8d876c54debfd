// Replays in the real program: an attempt played from an input script and
// saved with F1 plays back from its file exactly as it was played, frame by
// frame, and starts over at its end; the file survives the data tool's round
// trip byte for byte; F1 saves nothing before anything was played and one
// file per press.
#include <gtest/gtest.h>

#include <filesystem>

#include "stage/StageGame.hpp"

namespace fs = std::filesystem;
using stagegame::json;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

constexpr int kVkF1 = 112;

std::vector<std::string> KeyPress(int vk, int down, int up) {
  return {"--send-at", std::to_string(down) + ":256:" + std::to_string(vk), "--send-at",
          std::to_string(up) + ":257:" + std::to_string(vk)};
}

std::vector<fs::path> SavedReplays(const TempDir& dir) {
  std::vector<fs::path> files;
  if (fs::exists(dir / "user_data" / "rpl4"))
    for (const auto& e : fs::directory_iterator(dir / "user_data" / "rpl4")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Stage(const TempDir& dir) { return (dir / "data" / "stg4" / "Default").string(); }

// The first key where two plays differ, for the failure message.
std::string FirstDifference(const json& a, const json& b, const std::string& at = "play") {
  if (a.type() != b.type()) return at;
  if (a.is_object()) {
    for (const auto& [k, v] : a.items())
      if (!b.contains(k) || v != b[k]) return FirstDifference(v, b.contains(k) ? b[k] : json(), at + "." + k);
  } else if (a.is_array()) {
    if (a.size() != b.size()) return at + " (size)";
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return FirstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]");
  }
  return a == b ? "" : at;
}

}  // namespace

TEST(ReplayRun, PlaybackRepeatsTheRecordedAttempt) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json&) {});
  // Walk right, jump, walk left, stand; F1 at frame 150 saves the attempt.
  WriteFile(dir / "input.txt",
            "1-30 - -\n31-70 right -\n71-80 right 0\n81-110 left -\n111-115 - 0\n116-200 right -\n");
  std::vector<std::string> extra = {"--input", (dir / "input.txt").string()};
  for (const auto& a : KeyPress(kVkF1, 150, 152)) extra.push_back(a);
  const auto recorded = stagegame::DumpEveryFrame(dir, 160, extra, Stage(dir));
  const json& before = recorded[149];
  ASSERT_TRUE(before.contains("play"));
  EXPECT_TRUE(before["replay"]["recording"]);
  const int played = before["play"]["framesSinceSetup"];
  ASSERT_GT(played, 100);
  // The frame of the save ran no play.
  EXPECT_EQ(recorded[150]["play"]["framesSinceSetup"], played);
  EXPECT_EQ(recorded[151]["play"]["framesSinceSetup"], played + 1);

  const auto files = SavedReplays(dir);
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(name.starts_with("Default__")) << name;
  EXPECT_TRUE(name.ends_with(".rpl4_828")) << name;

  std::map<int, json> want;
  for (int f = 1; f <= 149; ++f)
    if (recorded[f].contains("play")) want[recorded[f]["play"]["framesSinceSetup"]] = recorded[f]["play"];

  // Fade-in, the replay banner, the attempt, its end, the banner again and a
  // few frames of the second pass.
  const int frames = 10 + 80 + played + 1 + 80 + 12;
  const auto playback = stagegame::DumpEveryFrame(dir, frames, {}, files[0].string());
  int compared = 0, secondPass = 0, restarts = 0;
  for (int f = 1; f <= frames; ++f) {
    const json& d = playback[f];
    ASSERT_TRUE(d.contains("play")) << "frame " << f;
    EXPECT_EQ(d["scene"]["playKind"], 3);
    EXPECT_TRUE(d["replay"]["playing"]);
    EXPECT_FALSE(d["replay"]["recording"]);
    const int at = d["play"]["framesSinceSetup"];
    if (f > 1 && at < playback[f - 1]["play"]["framesSinceSetup"].get<int>()) ++restarts;
    if (restarts == 1 && at > 0) ++secondPass;
    if (at < 1 || d["scene"]["state"] != 2) continue;
    ASSERT_TRUE(want.count(at)) << "frame " << f << " plays frame " << at << " of " << played;
    ASSERT_EQ(d["play"], want[at]) << "frame " << f << ", play frame " << at << ": "
                                   << FirstDifference(d["play"], want[at]);
    ++compared;
  }
  EXPECT_EQ(restarts, 1);
  EXPECT_GE(compared, played + 5);
  EXPECT_GT(secondPass, 5);
  EXPECT_EQ(SavedReplays(dir).size(), 1u);

  // The data tool gives the file back byte for byte from its JSON.
  const std::string tool = testsupport::EnvPath("TARVIK_DATA_BIN");
  auto dump = testsupport::RunProgram(tool, {"dump", files[0].string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  json j = json::parse(dump.out);
  EXPECT_EQ(j["replay"]["directionValues"].size(), j["replay"]["directionRuns"].size());
  WriteFile(dir / "replay.json", dump.out);
  auto built = testsupport::RunProgram(tool, {"build", (dir / "replay.json").string(), (dir / "back.rpl4_828").string()});
  ASSERT_EQ(built.exitCode, 0) << built.out;
  EXPECT_TRUE(ReadFile(dir / "back.rpl4_828") == ReadFile(files[0]));
}

TEST(ReplayRun, F1SavesNothingBeforePlayAndOneFilePerPress) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json&) {});
  WriteFile(dir / "input.txt", "1-45 - 0\n46-60 right -\n");
  // Held over the start with no direction played: nothing is saved. Then one
  // press held for many frames saves once.
  std::vector<std::string> extra = {"--input", (dir / "input.txt").string()};
  for (const auto& a : KeyPress(kVkF1, 5, 45)) extra.push_back(a);
  for (const auto& a : KeyPress(kVkF1, 50, 75)) extra.push_back(a);
  const auto dumps = stagegame::DumpEveryFrame(dir, 80, extra, Stage(dir));
  EXPECT_EQ(dumps[44]["replay"]["current"]["directionRuns"], 1);
  auto files = SavedReplays(dir);
  ASSERT_EQ(files.size(), 1u);

  // A second save in the same minute is numbered 2 before the extension.
  stagegame::DumpEveryFrame(dir, 80, extra, Stage(dir));
  files = SavedReplays(dir);
  ASSERT_EQ(files.size(), 2u);
  std::string first = files[0].filename().string(), second = files[1].filename().string();
  if (first.size() > second.size()) std::swap(first, second);
  const std::string base = first.substr(0, first.size() - std::string(".rpl4_828").size());
  // (Unless the minute changed between the two runs.)
  if (second.starts_with(base)) {
    EXPECT_EQ(second, base + " (2).rpl4_828");
  }
}

// The regression of a saved attempt: recorded from a script and saved with
// F1, then chosen from the title's replay entry, it plays back with the replay
// banner as game mode 4, and every play frame's state equals the recorded
// one (a difference names its first field).
TEST(ReplayRun, TheTitlesReplayEntryPlaysTheSavedAttemptAsRecorded) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json&) {});
  testsupport::EditDataFile(dir / "data" / "System.dat", [](json& j) {
    for (json& item : j["record"]["titleMenu"]) item["enabled"] = 1;
  });
  WriteFile(dir / "input.txt", "1-30 - -\n31-70 right -\n71-80 right 0\n81-110 left -\n111-115 - 0\n116-200 right -\n");
  std::vector<std::string> extra = {"--input", (dir / "input.txt").string()};
  for (const auto& a : KeyPress(kVkF1, 150, 152)) extra.push_back(a);
  const auto recorded = stagegame::DumpEveryFrame(dir, 150, extra, Stage(dir));
  const int played = recorded[149]["play"]["framesSinceSetup"];
  std::map<int, json> want;
  for (int f = 1; f <= 149; ++f)
    if (recorded[f].contains("play")) want[recorded[f]["play"]["framesSinceSetup"]] = recorded[f]["play"];
  ASSERT_EQ(SavedReplays(dir).size(), 1u);

  // Title: down to the replay entry (row 4 of 7), decide; the file choice
  // lists the one replay; decide plays it.
  WriteFile(dir / "title.txt", "20 down -\n24 down -\n28 down -\n32 down -\n36 - 0\n44 - 0\n");
  const int frames = 70 + 80 + played + 5;
  const auto playback = stagegame::DumpEveryFrame(dir, frames, {"--input", (dir / "title.txt").string()}, "");
  ASSERT_TRUE(playback[40].contains("scene"));
  EXPECT_EQ(playback[40]["scene"]["view"]["item"], 4);
  EXPECT_EQ(playback[40]["scene"]["view"]["fileCount"], 1);
  int bannerFrames = 0, compared = 0;
  for (int f = 45; f <= frames; ++f) {
    const json& d = playback[f];
    ASSERT_TRUE(d.contains("scene")) << "frame " << f;
    // (While the stage loads, the scene has no state yet; on the frame the
    // scene index changes, the view is still the title's.)
    if (d["scene"]["current"] != 4 || !d["scene"].contains("state")) continue;
    EXPECT_EQ(d["scene"]["gameMode"], 4);
    EXPECT_EQ(d["scene"]["playKind"], 3);
    // The banner of the first pass (the replay starts over at its end).
    const int banner = d["scene"].value("view", json::object()).value("banner", -1);
    if (compared == 0 && d["scene"]["state"] == 1 && banner == 2) ++bannerFrames;
    if (d["scene"]["state"] != 2) continue;
    const int at = d["play"]["framesSinceSetup"];
    if (at < 1 || at > played) continue;
    ASSERT_TRUE(want.count(at)) << "frame " << f << " plays frame " << at;
    ASSERT_EQ(d["play"], want[at]) << "frame " << f << ", play frame " << at << ": "
                                   << FirstDifference(d["play"], want[at]);
    ++compared;
  }
  EXPECT_EQ(bannerFrames, 80);
  EXPECT_GE(compared, played);
}

// A replay named at start that does not exist is reported and the game
// starts at its title; one that exists but is damaged ends the start.
TEST(ReplayRun, AMissingReplayNamedAtStartLeavesTheTitle) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json&) {});
  std::filesystem::create_directories(dir / "user_data" / "rpl4");
  WriteFile(dir / "user_data" / "rpl4" / "broken.rpl4_828", "not a replay");
  const struct {
    const char* file;
    int exitCode;
    bool title;
  } cases[] = {{"none.rpl4_828", 0, true}, {"broken.rpl4_828", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove(dir / "state.json");
    auto r = testsupport::RunTarvik({"--headless", "--no-wait", "--frames", "30", "--game-dir", dir.path().string(),
                                     "--dump-state", (dir / "state.json").string(),
                                     (dir / "user_data" / "rpl4" / c.file).string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    const json state = json::parse(ReadFile(dir / "state.json"));
    const std::string report = ReadFile(dir / "Report_Game.txt");
    if (c.title) {
      EXPECT_EQ(state["scene"]["current"], 0);
      EXPECT_EQ(state["exitReason"], "frames");
      EXPECT_NE(report.find(std::string(c.file) + "」の読み込みに失敗しました！"), std::string::npos) << report;
    } else {
      EXPECT_EQ(state["exitReason"], "init-failed");
    }
  }
}

// Replay playback has no ranking file: with the project's replay ranking on,
// a cleared playback shows its results and reaches no place, so it offers
// no registration.
TEST(ReplayRun, AClearedPlaybackShowsItsResultsAndReachesNoRankingPlace) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["clearBanner"] = 0;
    json clear = {{"nKind", "ステージクリア"}, {"nUseTime", 0}, {"params", {3, 0, 0, 0, 0, 0, 0, 0, 0}}};
    s["charas"][0]["flows"] = {stagegame::Flow(0, {{{"nKind", "ウエイト"}, {"nUseTime", 10}}, clear})};
  });
  testsupport::EditDataFile(dir / "data" / "System.dat", [](json& j) {
    for (json& item : j["record"]["titleMenu"]) item["enabled"] = 1;
    for (json& r : j["record"]["rankings"]) {
      r["on"] = 1;
      r["genres"] = {1, 1, 1, 1, 1};
    }
  });
  // Walk right and left, then F1 in the clear state saves the attempt.
  WriteFile(dir / "input.txt", "1-20 right -\n21-40 left -\n");
  std::vector<std::string> extra = {"--input", (dir / "input.txt").string()};
  for (const auto& a : KeyPress(kVkF1, 110, 112)) extra.push_back(a);
  const auto recorded = stagegame::DumpEveryFrame(dir, 115, extra, Stage(dir));
  ASSERT_EQ(recorded[105]["scene"]["state"], 4);
  ASSERT_EQ(SavedReplays(dir).size(), 1u);

  // Title: the replay entry, the one file; the playback's clear waits for
  // button 0.
  WriteFile(dir / "title.txt", "20 down -\n24 down -\n28 down -\n32 down -\n36 - 0\n44 - 0\n");
  const auto playback = stagegame::DumpEveryFrame(dir, 260, {"--input", (dir / "title.txt").string()}, "");
  int cleared = 0;
  for (const json& d : playback) {
    if (!d.is_object() || d["scene"]["current"] != 4 || d["scene"].value("state", -1) != 4) continue;
    EXPECT_EQ(d["scene"]["playKind"], 3);
    const json& view = d["scene"]["view"];
    if (view["resultsShown"] != 1) continue;
    ++cleared;
    for (int c = 0; c < 5; ++c) {
      ASSERT_TRUE(view.contains("result" + std::to_string(c))) << c;
      EXPECT_EQ(view["place" + std::to_string(c)], -1) << c;
    }
  }
  EXPECT_GT(cleared, 10);
}
