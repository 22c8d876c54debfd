#pragma once
// Games for runs of the real program: the default game with its stage
// replaced through JSON, played headless with a state dump at every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TestSupport.hpp"

namespace stagegame {

using nlohmann::json;
using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::TempDir;
using testsupport::WriteFile;

// The default game whose stage is replaced by `edit` of its JSON, with the
// start banners off so that play begins right after the fade-in.
inline void MakeGame(const TempDir& dir, const std::function<void(json&)>& edit) {
  testsupport::CopyDefaultGame(dir.path());
  const std::string tool = testsupport::EnvPath("TARVIK_DATA_BIN");
  const std::filesystem::path stage = dir / "data" / "stg4" / "Default.stg4_000";
  auto dump = RunProgram(tool, {"dump", stage.string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  json j = json::parse(dump.out);
  json& s = j["stage"];
  s["settings"]["startBanner"] = 0;
  s["settings"]["startBannerCounter"] = 0;
  s["items"] = json::array();
  edit(s);
  WriteFile(dir / "stage.json", j.dump());
  auto built = RunProgram(tool, {"build", (dir / "stage.json").string(), stage.string()});
  ASSERT_EQ(built.exitCode, 0) << built.out;
  WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
}

// A floor on row 10 of a 20 x 15 map, and a hero at block (2, 4).
inline void FloorAndHero(json& s) {
  s["settings"]["mapWidth"] = 20;
  s["settings"]["mapHeight"] = 15;
  s["blocks"] = json::array();
  for (int x = 0; x < 20; ++x) s["blocks"].push_back({{"x", x}, {"y", 10}, {"picture", 1}, {"hitKind", 1}});
  s["charas"] = json::array();
  s["charas"].push_back({{"x", 2}, {"y", 4}, {"picture", 1}, {"side", 0}, {"force", 0}});
}

// One step of a flow's key sequence: the key slot `slot` pressed, for any
// length of time.
inline json KeyStep(int slot) {
  json keys = json::array();
  for (int s = 0; s < 19; ++s) keys.push_back(s == slot ? 1 : 0);
  return {{"bAnyTime", 1}, {"keys", keys}};
}

// A flow of the trigger with the commands, its flow ID and group.
inline json Flow(int trigger, const std::vector<json>& cmds, int id = 0, int group = 0) {
  return {{"nTrigger", trigger}, {"nFlowId", id}, {"nGroupId", group}, {"cmds", cmds}};
}

// Runs the game on `target` (a stage or replay file; empty: from the title) for `frames` frames
// with a dump at every frame (more options in `extra`); the dumps by frame
// (element 0 and frames without a dump are null).
inline std::vector<json> DumpEveryFrame(const TempDir& dir, int frames, const std::vector<std::string>& extra,
                                        const std::string& target) {
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", std::to_string(frames),
                                   "--game-dir", dir.path().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  for (int f = 1; f <= frames; ++f) {
    args.push_back("--dump-state");
    args.push_back(std::to_string(f) + ":" + (dir / ("state" + std::to_string(f) + ".json")).string());
  }
  if (!target.empty()) args.push_back(target);
  auto r = testsupport::RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::vector<json> dumps(static_cast<std::size_t>(frames) + 1);
  for (int f = 1; f <= frames; ++f) {
    const auto file = dir / ("state" + std::to_string(f) + ".json");
    if (!std::filesystem::exists(file)) continue;
    dumps[static_cast<std::size_t>(f)] = json::parse(ReadFile(file));
  }
  return dumps;
}

// The same on the stage of the game (data\stg4\Default).
inline std::vector<json> DumpFrames(const TempDir& dir, int frames, const std::vector<std::string>& extra = {}) {
  return DumpEveryFrame(dir, frames, extra, (dir / "data" / "stg4" / "Default").string());
}

// As DumpFrames; the play of each dump by its play frame count.
inline std::map<int, json> PlayFrames(const TempDir& dir, int frames, const std::vector<std::string>& extra = {}) {
  std::map<int, json> byPlayFrame;
  for (const json& d : DumpFrames(dir, frames, extra))
    if (d.contains("play")) byPlayFrame[d["play"]["framesSinceSetup"].get<int>()] = d["play"];
  return byPlayFrame;
}

// Plays the stage for `frames` frames and answers the play of the last
// frame's dump (null when the play had not begun).
inline json PlayLastFrame(const TempDir& dir, int frames, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", std::to_string(frames), "--game-dir",
                                   dir.path().string(), "--dump-state",
                                   std::to_string(frames) + ":" + (dir / "last.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back((dir / "data" / "stg4" / "Default").string());
  auto r = testsupport::RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  if (!std::filesystem::exists(dir / "last.json")) return nullptr;
  json d = json::parse(ReadFile(dir / "last.json"));
  return d.contains("play") ? d["play"] : json(nullptr);
}

}  // namespace stagegame
