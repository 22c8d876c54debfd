// The command line as a user types it: repeatable options take one value per
// use, so the stage path may follow any of them; state dumps at given frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

nlohmann::json Json(const std::filesystem::path& p) { return nlohmann::json::parse(ReadFile(p)); }

TEST(CommandLine, TheStagePathMayFollowEachRepeatableOption) {
  struct Case {
    const char* option;
    std::string value;  // "DIR" stands for the run's folder
    const char* written;  // the file the option writes, if any
  };
  const Case cases[] = {
      {"--screenshot", "3:DIR/shot.png", "shot.png"},
      {"--send-at", "2:1029:1", nullptr},
      {"--dump-state", "2:DIR/frame2.json", "frame2.json"},
      {"--stage-input", "DIR/stage.input", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    testsupport::CopyDefaultGame(dir.path());
    WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
    WriteFile(dir / "stage.input", "1-3 right -\n");
    std::string value = c.value;
    if (auto at = value.find("DIR"); at != std::string::npos) value.replace(at, 3, dir.path().string());
    auto r = RunTarvik({"--game-dir", dir.path().string(), "--headless", "--no-wait", "--frames", "3", "--dump-state",
                        (dir / "state.json").string(), c.option, value,
                        (dir / "data" / "stg4" / "Default").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto state = Json(dir / "state.json");
    EXPECT_EQ(state["frames"], 3);
    EXPECT_EQ(state["scene"]["current"], 4);  // the named stage plays
    EXPECT_EQ(state["stage"]["path"], "data\\stg4\\Default.stg4_000");
    if (c.written) {
      EXPECT_TRUE(std::filesystem::exists(dir / c.written)) << c.written;
    }
  }
}

TEST(CommandLine, StateDumpsAtFramesAndAtExit) {
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
  auto r = RunTarvik({"--game-dir", dir.path().string(), "--headless", "--no-wait", "--frames", "5", "--dump-state",
                      "4:" + (dir / "four.json").string(), "--dump-state", (dir / "end.json").string(),
                      "--dump-state", "1:" + (dir / "one.json").string(), "--dump-state",
                      "9:" + (dir / "nine.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Json(dir / "one.json")["frames"], 1);
  EXPECT_EQ(Json(dir / "four.json")["frames"], 4);
  auto end = Json(dir / "end.json");
  EXPECT_EQ(end["frames"], 5);
  EXPECT_EQ(end["exitReason"], "frames");
  EXPECT_EQ(Json(dir / "four.json")["exitReason"], "");  // the game still ran
  // Frame 9 never came: said on the terminal, no file.
  EXPECT_FALSE(std::filesystem::exists(dir / "nine.json"));
  EXPECT_NE(r.out.find("state dump " + (dir / "nine.json").string() + " not written: the game ended after frame 5"),
            std::string::npos)
      << r.out;
}

TEST(CommandLine, BadValuesOfRepeatableOptionsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--screenshot", "0:a.png"},
      {"--screenshot", "a.png"},
      {"--dump-state", "a.json", "--dump-state", "b.json"},  // one file at exit
      // One value per use: the second and third are two stage paths.
      {"--screenshot", "1:a.png", "2:b.png", "3:c.png"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    auto r = RunTarvik(args);
    EXPECT_EQ(r.exitCode, 2) << r.out;
  }
}

}  // namespace
