#pragma once
// Real-program runs of the scenes around the stages: fixture games whose
// stage clears at once, edits of the project's settings and world map, runs
// from the title with presses on given frames, and the dumps they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/Screenshot.hpp"
#include "stage/StageGame.hpp"

namespace scenegame {

using stagegame::json;
using testsupport::EditDataFile;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr int kDumpEvery = 5;

// A game whose stage clears on its first frame (the clear is short and has
// no banner), so a stage started from a scene comes straight back; with a
// score, the system's score is set to it first.
inline void ClearingGame(const TempDir& dir, int score = 0) {
  stagegame::MakeGame(dir, [score](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["shortClear"] = 1;
    s["settings"]["clearBanner"] = 0;
    json cmds = json::array();
    if (score != 0)
      cmds.push_back({{"nKind", "ステータスの操作"},
                      {"nUseTime", 0},
                      {"params", {0, 0, 0, 5, 3, 0, 0, score, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    cmds.push_back({{"nKind", "ステージクリア"}});
    s["charas"][0]["flows"] = {json{{"nTrigger", 0}, {"cmds", cmds}}};
  });
}

inline void EditSystem(const TempDir& dir, const std::function<void(json&)>& edit) {
  EditDataFile(dir / "data" / "System.dat", [&](json& j) { edit(j["record"]); });
}

inline json Entry(int kind, int stage, const std::string& file, int condSwitch = 0, int manual = 0) {
  return {{"kind", kind},         {"iconRow", 0},     {"stage", stage},     {"manual", manual}, {"reentry", 0},
          {"unused", 0},          {"condSwitch", condSwitch}, {"condVariable", 0}, {"condValue", 0},
          {"condCompare", 0},     {"requiredScore", 0}, {"startEnabled", 0}, {"start1", 0},    {"start2", 0},
          {"caption", "S"},       {"stageFile", file}};
}

inline json Point(int x, int y, const std::vector<json>& entries) {
  return {{"x", x}, {"y", y}, {"name", ""}, {"entries", entries}};
}

// A 12 x 10 map, all of it blocked but the open cells, starting at (5, 5).
inline void EditMap(const TempDir& dir, const std::vector<std::pair<int, int>>& open, const std::vector<json>& points) {
  EditDataFile(dir / "data" / "WorldMap.dat", [&](json& j) {
    json& r = j["record"];
    r["width"] = 12;
    r["height"] = 10;
    r["pitch"] = 16;
    r["pitchShift"] = 4;
    r["startX"] = 5;
    r["startY"] = 5;
    std::vector<int> tiles(16 * 10, 1);
    for (auto [x, y] : open) tiles[static_cast<std::size_t>(x + y * 16)] = 0;
    r["tiles"] = tiles;
    r["points"] = points;
  });
}

// The player's options with the ranking registration mode and name (and the
// colour set).
inline void WriteRankingOptions(const TempDir& dir, int mode, const std::string& name, int colourSet = 0) {
  const json option = {
      {"kind", "Option"},
      {"version", 828},
      {"record", {{"rankingName", name}, {"colorSet", colourSet}, {"music", 1}, {"volume", 7}, {"rankingMode", mode}}}};
  WriteFile(dir / "option.json", option.dump());
  std::filesystem::create_directories(dir / "user_data");
  auto built = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"),
                                       {"build", (dir / "option.json").string(), (dir / "user_data" / "Option.dat").string()});
  ASSERT_EQ(built.exitCode, 0) << built.out;
}

// Presses, one frame each: (frame, "down" / "up" / "left" / "right", a
// button number, or a line an open dialog reads such as "key down").
using Presses = std::vector<std::pair<int, std::string>>;

// Runs the game from its title for `frames` frames with the presses (and
// further arguments); the dumps by frame (every kDumpEvery frames and the
// last).
inline std::map<int, json> PlayGame(const TempDir& dir, int frames, const Presses& presses,
                                    const std::vector<std::string>& extra = {}) {
  std::string script;
  for (const auto& [frame, key] : presses) {
    const bool button = key.size() == 1 && key[0] >= '0' && key[0] <= '7';
    const bool dialog = key.find(' ') != std::string::npos;
    script += std::to_string(frame) + (button ? " - " + key : dialog ? " " + key : " " + key + " -") + "\n";
  }
  WriteFile(dir / "script.txt", script);
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", std::to_string(frames),
                                   "--game-dir", dir.path().string(), "--input", (dir / "script.txt").string()};
  for (int f = kDumpEvery; f <= frames; f += kDumpEvery) {
    args.push_back("--dump-state");
    args.push_back(std::to_string(f) + ":" + (dir / ("state" + std::to_string(f) + ".json")).string());
  }
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = testsupport::RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::map<int, json> dumps;
  for (int f = kDumpEvery; f <= frames; f += kDumpEvery) {
    const auto file = dir / ("state" + std::to_string(f) + ".json");
    if (std::filesystem::exists(file)) dumps[f] = json::parse(ReadFile(file));
  }
  return dumps;
}

inline const json& Last(const std::map<int, json>& dumps) { return dumps.rbegin()->second["scene"]; }

// The scenes the run went through, each once in order.
inline std::vector<int> ScenePath(const std::map<int, json>& dumps) {
  std::vector<int> path;
  for (const auto& [f, d] : dumps) {
    const int s = d["scene"]["current"].get<int>();
    if (path.empty() || path.back() != s) path.push_back(s);
  }
  return path;
}

inline json DumpFile(const std::filesystem::path& file) {
  auto r = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), {"dump", file.string()});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return json::parse(r.out);
}

// A settings file without the frame-rate counter, which shows the machine's
// speed.
inline void NoFpsCounter(const TempDir& dir) { WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n"); }

}  // namespace scenegame
