// The build's play folder (build/game) follows the build: each build stamps
// the game it made and refreshes the play folder from it when the stamps
// differ, so the next start plays the new game, with the player's own files
// kept. The test runs the build's two steps on a copy of the built game: the
// stamp script and the refresh program.
#include <gtest/gtest.h>

#include <map>

#include "support/TestSupport.hpp"

#if !defined(TARVIK_REFRESH_PLAY_FOLDER) || !defined(TARVIK_CMAKE)
#error "TARVIK_REFRESH_PLAY_FOLDER and TARVIK_CMAKE name the build's programs"
#endif

namespace {

namespace fs = std::filesystem;

// What the build does after making the game: stamp it, refresh the play folder.
void Build(const fs::path& game, const fs::path& play) {
  auto stamp = testsupport::RunProgram(
      TARVIK_CMAKE, {"-DGAME_DIR=" + game.string(), "-DSTAMP=" + (game / "GameStamp.txt").string(), "-P",
                     testsupport::EnvPath("TARVIK_SOURCE") + "/cmake/GameStamp.cmake"});
  ASSERT_EQ(stamp.exitCode, 0) << stamp.out;
  auto refresh = testsupport::RunProgram(TARVIK_REFRESH_PLAY_FOLDER, {game.string(), play.string()});
  ASSERT_EQ(refresh.exitCode, 0) << refresh.out;
}

void Play(const fs::path& play) {
  auto r = testsupport::RunTarvik({"--game-dir", play.string(), "--headless", "--no-wait", "--frames", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.out;
}

}  // namespace

TEST(PlayFolder, EveryBuildRefreshesTheGameAndKeepsThePlayersFiles) {
  testsupport::TempDir dir;
  const fs::path game = dir / "made", play = dir / "game";
  fs::copy(testsupport::EnvPath("TARVIK_DEFAULT_GAME"), game, fs::copy_options::recursive);
  fs::remove(game / "GameStamp.txt");

  Build(game, play);
  ASSERT_NO_FATAL_FAILURE(Play(play));
  ASSERT_TRUE(fs::is_regular_file(play / "data/System.dat"));
  const std::map<std::string, std::string> own = {{"user_data/story/Story01.dat", "slot one"},
                                                  {"user_data/Option.dat", "options"},
                                                  {"user_data/story/Default.rkg", "ranking"},
                                                  {"user_data/rpl4/Default.rpl4_828", "replay"}};
  for (const auto& [file, bytes] : own) testsupport::WriteFile(play / file, bytes);
  const std::string report = testsupport::ReadFile(play / "Report_Game.txt");

  // A build with nothing changed leaves the folder as it is.
  Build(game, play);
  EXPECT_TRUE(fs::is_regular_file(play / "data/System.dat"));

  // The default game changes: a stage comes, one goes, a sound sounds anew.
  fs::copy_file(game / "default/stg4/Default.stg4_000", game / "default/stg4/New.stg4_000");
  fs::remove(game / "default/stg4/c01-1.stg4_000");
  testsupport::WriteFile(game / "wave/Jump.wav", testsupport::ReadFile(game / "wave/Coin.wav"));
  Build(game, play);
  EXPECT_EQ(testsupport::ReadFile(play / "GameStamp.txt"), testsupport::ReadFile(game / "GameStamp.txt"));
  EXPECT_TRUE(fs::is_regular_file(play / "default/stg4/New.stg4_000"));
  EXPECT_FALSE(fs::exists(play / "default/stg4/c01-1.stg4_000"));
  EXPECT_EQ(testsupport::ReadFile(play / "wave/Jump.wav"), testsupport::ReadFile(game / "wave/Coin.wav"));
  for (const auto& [file, bytes] : own) EXPECT_EQ(testsupport::ReadFile(play / file), bytes) << file;
  EXPECT_EQ(testsupport::ReadFile(play / "Report_Game.txt"), report);

  // The next start plays the new game: data/ is made again from it.
  ASSERT_NO_FATAL_FAILURE(Play(play));
  EXPECT_TRUE(fs::is_regular_file(play / "data/stg4/New.stg4_000"));
  EXPECT_FALSE(fs::exists(play / "data/stg4/c01-1.stg4_000"));
  for (const auto& [file, bytes] : own) EXPECT_EQ(testsupport::ReadFile(play / file), bytes) << file;
}
