// The installed player: `cmake --install` of this build into a temporary
// folder puts every file in its place, and the installed program plays the
// installed default game from a copy in the user's data folder. The manual
// and the README name every option that --help lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <regex>
#include <set>

#include "platform/Png.hpp"
#include "support/TestSupport.hpp"

#ifndef TARVIK_BUILD_DIR
#error "TARVIK_BUILD_DIR names the build to install"
#endif

namespace installtest {

// Installs this build under `root` with the prefix /usr; the folder of the prefix.
std::filesystem::path Install(const std::filesystem::path& root) {
  auto installed = testsupport::RunProgram(
      "/usr/bin/env", {"DESTDIR=" + root.string(), TARVIK_CMAKE, "--install", TARVIK_BUILD_DIR, "--prefix", "/usr"});
  EXPECT_EQ(installed.exitCode, 0) << installed.out;
  return root / "usr";
}

// Starts the installed program in `home`, a folder without a game, with
// `home` as the home; the state at the end of 30 frames.
nlohmann::json RunFromHome(const std::filesystem::path& usr, const std::filesystem::path& home) {
  auto r = testsupport::RunProgram(
      "/bin/sh", {"-c", "cd \"$0\" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=\"$0\" \"$1\" --headless "
                        "--no-wait --frames 30 --dump-state \"$0/state.json\"",
                  home.string(), (usr / "bin/tarvik").string()});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return nlohmann::json::parse(testsupport::ReadFile(home / "state.json"));
}

}  // namespace installtest

TEST(Install, PutsEveryFileInPlaceAndTheInstalledPlayerPlaysTheDefaultGame) {
  testsupport::TempDir dir;
  const auto usr = installtest::Install(dir / "root");
  ASSERT_FALSE(HasFailure());
  for (const char* file : {"bin/tarvik", "bin/tarvik-data", "share/tarvik/game/default/System.dat",
                           "share/tarvik/game/bmp/Window.bmp", "share/applications/tarvik.desktop",
                           "share/icons/hicolor/128x128/apps/tarvik.png", "share/man/man6/tarvik.6"})
    EXPECT_TRUE(std::filesystem::is_regular_file(usr / file)) << file;
  std::vector<std::uint32_t> icon;
  int w = 0, h = 0;
  std::string error;
  EXPECT_TRUE(platform::ReadPng((usr / "share/icons/hicolor/128x128/apps/tarvik.png").string(), icon, w, h, error));
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 128);
  std::string desktop = testsupport::ReadFile(usr / "share/applications/tarvik.desktop");
  EXPECT_NE(desktop.find("\nExec=tarvik %f\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nIcon=tarvik\n"), std::string::npos);

  // Started from a folder without a game, with a home of its own, twice: the
  // second start plays the copy the first one made.
  const auto home = dir / "home";
  std::filesystem::create_directories(home);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    auto state = installtest::RunFromHome(usr, home);
    EXPECT_EQ(state["frames"], 30);
    EXPECT_EQ(state["exitReason"], "frames");
    EXPECT_EQ(state["scene"]["current"], 0);  // the title
    const auto game = home / ".local/share/tarvik/game";
    EXPECT_TRUE(std::filesystem::is_regular_file(game / "data/System.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(game / "Report_Game.txt"));
  }
}

// An upgrade installs a default game with another stamp: the user's copy is
// made the installed game again (a stage file the old game had is gone, the
// new one is played from data/, made again), and the player's own files stay
// as they were. With the same stamp the copy is left alone. Partial copies
// of refreshes cut short are gone.
TEST(Install, AnUpgradedDefaultGameRefreshesTheUsersCopyAndKeepsThePlayersFiles) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  const auto usr = installtest::Install(dir / "root");
  ASSERT_FALSE(HasFailure());
  const auto installed = usr / "share/tarvik/game";
  const auto home = dir / "home";
  const auto game = home / ".local/share/tarvik/game";
  fs::create_directories(home);
  installtest::RunFromHome(usr, home);
  ASSERT_TRUE(fs::is_regular_file(game / "GameStamp.txt"));
  EXPECT_EQ(testsupport::ReadFile(game / "GameStamp.txt"), testsupport::ReadFile(installed / "GameStamp.txt"));

  // The player's files, and files of the game the next start must not keep.
  const std::map<std::string, std::string> own = {{"user_data/story/Story01.dat", "slot one"},
                                                  {"user_data/Option.dat", "options"},
                                                  {"user_data/story/Default.rkg", "ranking"},
                                                  {"user_data/rpl4/Default.rpl4_828", "replay"}};
  for (const auto& [file, bytes] : own) testsupport::WriteFile(game / file, bytes);
  testsupport::WriteFile(game / "default/stg4/Old.stg4_000", "an older game's stage");
  testsupport::WriteFile(game / "data/stg4/Old.stg4_000", "an older game's stage");

  // Same stamp: nothing changes.
  installtest::RunFromHome(usr, home);
  EXPECT_TRUE(fs::exists(game / "default/stg4/Old.stg4_000"));
  EXPECT_TRUE(fs::exists(game / "data/stg4/Old.stg4_000"));

  // Refreshes cut short by a kill leave their partial copies: the next start
  // removes them.
  for (const char* partial : {"game.partial-1", "game.partial-2"})
    testsupport::WriteFile(game.parent_path() / partial / "data" / "System.dat", "a copy cut short");

  // The upgrade: a new stage and a new stamp.
  fs::copy_file(installed / "default/stg4/Second.stg4_000", installed / "default/stg4/New.stg4_000");
  testsupport::WriteFile(installed / "GameStamp.txt", "upgraded\n");
  auto state = installtest::RunFromHome(usr, home);
  EXPECT_EQ(state["scene"]["current"], 0);  // the title
  EXPECT_EQ(testsupport::ReadFile(game / "GameStamp.txt"), "upgraded\n");
  EXPECT_FALSE(fs::exists(game / "default/stg4/Old.stg4_000"));
  EXPECT_FALSE(fs::exists(game / "data/stg4/Old.stg4_000"));
  EXPECT_EQ(testsupport::ReadFile(game / "data/stg4/New.stg4_000"),
            testsupport::ReadFile(installed / "default/stg4/Second.stg4_000"));
  for (const auto& [file, bytes] : own) EXPECT_EQ(testsupport::ReadFile(game / file), bytes) << file;
  // Nothing of the refresh is left beside the copy.
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(game.parent_path())) beside.push_back(e.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"game"});
}

TEST(Install, TheManualAndTheReadmeNameEveryOption) {
  auto help = testsupport::RunTarvik({"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.out;
  std::set<std::string> options;
  std::regex option(R"((^|\s|,)(--[a-z][a-z-]+))");
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it)
    options.insert((*it)[2]);
  ASSERT_GT(options.size(), 15u);
  const std::string source = testsupport::EnvPath("TARVIK_SOURCE");
  std::string manual = testsupport::ReadFile(source + "/dist/tarvik.6");
  // The manual escapes its dashes.
  std::string plainManual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  std::string readme = testsupport::ReadFile(source + "/README.md");
  for (const std::string& o : options) {
    if (o == "--help") continue;
    EXPECT_NE(plainManual.find(o), std::string::npos) << o << " is not in the manual";
    EXPECT_NE(readme.find("`" + o), std::string::npos) << o << " is not in the README";
  }
}
