// The installed player: `cmake --install` of this build into a temporary
// folder puts every file in its place, and the installed program plays the
// installed default game from a copy in the user's data folder. The manual
// and the README name every option that --help lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platform/Png.hpp"
#include "support/TestSupport.hpp"

#ifndef TARVIK_BUILD_DIR
#error "TARVIK_BUILD_DIR names the build to install"
#endif

TEST(Install, PutsEveryFileInPlaceAndTheInstalledPlayerPlaysTheDefaultGame) {
  testsupport::TempDir dir;
  const auto root = dir / "root";
  auto installed = testsupport::RunProgram(
      "/usr/bin/env", {"DESTDIR=" + root.string(), TARVIK_CMAKE, "--install", TARVIK_BUILD_DIR, "--prefix", "/usr"});
  ASSERT_EQ(installed.exitCode, 0) << installed.out;
  const auto usr = root / "usr";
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
    auto r = testsupport::RunProgram(
        "/bin/sh", {"-c", "cd \"$0\" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=\"$0\" \"$1\" --headless "
                          "--no-wait --frames 30 --dump-state \"$0/state.json\"",
                    home.string(), (usr / "bin/tarvik").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto state = nlohmann::json::parse(testsupport::ReadFile(home / "state.json"));
    EXPECT_EQ(state["frames"], 30);
    EXPECT_EQ(state["exitReason"], "frames");
    EXPECT_EQ(state["scene"]["current"], 0);  // the title
    const auto game = home / ".local/share/tarvik/game";
    EXPECT_TRUE(std::filesystem::is_regular_file(game / "data/System.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(game / "Report_Game.txt"));
  }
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
