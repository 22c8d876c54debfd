// The player's comforts in runs of the real program: its settings file and
// options, the screenshot key, fast-forward and full screen keys (pressed
// with --send-at: 256 presses, 257 lets go of a virtual key).
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/Png.hpp"
#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr const char* kTab = "9";
constexpr const char* kF11 = "122";
constexpr const char* kF12 = "123";

std::string Press(int frame, const char* key) { return std::to_string(frame) + ":256:" + key; }
std::string Release(int frame, const char* key) { return std::to_string(frame) + ":257:" + key; }

// A game folder in dir/game and the user's configuration folder in dir/config.
struct ComfortGame {
  TempDir dir;
  std::filesystem::path game = dir / "game";
  ComfortGame() {
    testsupport::CopyDefaultGame(game);
    WriteFile(game / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  }
  std::filesystem::path SettingsFile() const { return dir / "config" / "tarvik" / "settings.conf"; }
  // Runs the program headless for `frames` frames with the user's
  // configuration folder here (and more NAME=VALUE environment); each
  // --send-at given presses or lets go a key.
  testsupport::RunResult Run(int frames, const std::vector<std::string>& sends, std::vector<std::string> options = {},
                             std::vector<std::string> environment = {}) const {
    std::vector<std::string> args = environment;
    args.insert(args.end(), {"XDG_CONFIG_HOME=" + (dir / "config").string(), testsupport::EnvPath("TARVIK_BIN"),
                             "--headless", "--no-wait", "--frames", std::to_string(frames), "--game-dir",
                             game.string()});
    for (const std::string& s : sends) {
      args.push_back("--send-at");
      args.push_back(s);
    }
    args.insert(args.end(), options.begin(), options.end());
    return testsupport::RunProgram("/usr/bin/env", args);
  }
  // A two-frame run with `file` (when given) as the player's settings file,
  // writing its state at the end to end.json.
  testsupport::RunResult RunWithSettings(const char* file, std::vector<std::string> options) const {
    if (file) {
      std::filesystem::create_directories(SettingsFile().parent_path());
      WriteFile(SettingsFile(), file);
    }
    options.insert(options.end(), {"--dump-state", (dir / "end.json").string()});
    return Run(2, {}, options);
  }
  nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(ReadFile(dir / name)); }
  std::string DumpAt(int frame, const std::string& name) const {
    return std::to_string(frame) + ":" + (dir / name).string();
  }
};

// The game's key settings (KeyConfig.dat) in use, with `key` as pad button 0.
std::string KeyConfigWith(std::uint16_t key) {
  std::string bytes(108, '\0');
  const std::uint16_t keys[12] = {0x25, 0x26, 0x27, 0x28, key, 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
  for (int i = 0; i < 12; ++i) {
    bytes[static_cast<std::size_t>(i * 8)] = 8;  // the keyboard
    std::memcpy(&bytes[static_cast<std::size_t>(i * 8 + 4)], &keys[i], 2);
  }
  const std::int32_t tail[3] = {12, 1, 1};  // 12 entries, one joystick, in use
  std::memcpy(&bytes[96], tail, sizeof tail);
  return bytes;
}

}  // namespace

TEST(Comforts, OptionsWinOverTheSettingsFileAndADamagedFileIsLeftAsItIs) {
  struct Case {
    const char* file;
    std::vector<std::string> options;
    int scale;
    const char* filter;
    const char* reportLine;  // nullptr: no complaint
  };
  const Case cases[] = {
      {nullptr, {}, 1, "sharp", nullptr},
      {"scale = 3\nfilter = smooth\n", {}, 3, "smooth", nullptr},
      {"scale = 3\nfilter = smooth\n", {"--scale", "2"}, 2, "smooth", nullptr},
      {"scale = 3\nfilter = fuzzy\n", {"--filter", "smooth"}, 1, "smooth",
       "settings.conf: line 2: filter is sharp or smooth, not 'fuzzy'; the player's defaults are used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    ComfortGame g;
    auto r = g.RunWithSettings(c.file, c.options);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto player = g.Dump("end.json")["player"];
    EXPECT_EQ(player["scale"], c.scale);
    EXPECT_EQ(player["filter"], c.filter);
    std::string report = ReadFile(g.game / "Report_Game.txt");
    if (c.reportLine) {
      EXPECT_NE(report.find(c.reportLine), std::string::npos) << report;
      EXPECT_NE(r.out.find(c.reportLine), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(report.find("player settings"), std::string::npos) << report;
    }
    if (c.file) {
      EXPECT_EQ(ReadFile(g.SettingsFile()), c.file);
    }
  }
}

TEST(Comforts, BadOptionValuesStopTheStart) {
  struct Case {
    const char* file;
    std::vector<std::string> options;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, {"--scale", "0"}, "--scale: scale takes a whole factor from 1 to 8, not '0'"},
      {nullptr, {"--screenshot-key", "Escape"}, "--screenshot-key: Escape is a key of the game"},
      {nullptr, {"--fast-forward-key", "F11"}, "fast-forward-key and fullscreen-key are both F11"},
      {"fast-forward-key = F10\n", {"--fullscreen-key", "F10"}, "fast-forward-key and fullscreen-key are both F10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ComfortGame g;
    auto r = g.RunWithSettings(c.file, c.options);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(g.dir / "end.json"));  // no game was started
  }
}

// The soundfont setting names the MIDI soundfont before TARVIK_SOUNDFONT does;
// the option before the file.
TEST(Comforts, TheSoundfontSettingChoosesTheMidiSoundfont) {
  struct Case {
    const char* file;
    std::vector<std::string> options;
    const char* chosen;
  };
  const Case cases[] = {
      {nullptr, {}, "/from/environment.sf2"},
      {"soundfont = /from/file.sf2\n", {}, "/from/file.sf2"},
      {"soundfont = /from/file.sf2\n", {"--soundfont", "/from/option.sf2"}, "/from/option.sf2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ComfortGame g;
    if (c.file) {
      std::filesystem::create_directories(g.SettingsFile().parent_path());
      WriteFile(g.SettingsFile(), c.file);
    }
    auto r = g.Run(2, {}, c.options, {"TARVIK_SOUNDFONT=/from/environment.sf2"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string report = ReadFile(g.game / "Report_Game.txt");
    EXPECT_NE(report.find(std::string("MIDI: cannot load the soundfont ") + c.chosen), std::string::npos) << report;
  }
}

// The screenshot key saves the frame just presented, as --screenshot does;
// a second press in the same second takes a new name.
TEST(Comforts, TheScreenshotKeySavesThePresentedFrameUnderANewName) {
  ComfortGame g;
  auto r = g.Run(6, {Press(4, kF12), Release(4, kF12), Press(5, kF12)},
                 {"--screenshot", "4:" + (g.dir / "four.png").string(), "--screenshot",
                  "5:" + (g.dir / "five.png").string(), "--dump-state", (g.dir / "end.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::vector<std::filesystem::path> shots;
  for (const auto& e : std::filesystem::directory_iterator(g.game / "user_data" / "screenshots"))
    shots.push_back(e.path());
  // The first name, then the same with " (2)".
  std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) {
    return a.string().size() < b.string().size() || (a.string().size() == b.string().size() && a < b);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(g.Dump("end.json")["player"]["screenshots"], 2);
  auto pixels = [](const std::filesystem::path& p) {
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(platform::ReadPng(p.string(), px, w, h, error)) << p << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return px;
  };
  // Both taken in one second (the run takes far less), or across a second.
  const std::string first = shots[0].filename().string();
  EXPECT_EQ(first.size(), std::strlen("YYYY-MM-DD_hh-mm-ss.png")) << first;
  EXPECT_EQ(pixels(shots[0]), pixels(g.dir / "four.png"));
  EXPECT_EQ(pixels(shots[1]), pixels(g.dir / "five.png"));
}

TEST(Comforts, FastForwardWhileTheKeyIsHeldAndFullScreenSwitches) {
  ComfortGame g;
  auto r = g.Run(9,
                 {Press(3, kTab), Release(6, kTab), Press(3, "164"), Press(3, "13"), Release(3, "13"),
                  Release(3, "164"), Press(7, kF11)},
                 {"--dump-state", g.DumpAt(2, "two.json"), "--dump-state", g.DumpAt(4, "four.json"),
                  "--dump-state", g.DumpAt(8, "eight.json")});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  struct Expect {
    const char* file;
    bool fastForward, fullScreen;
  };
  for (const Expect& e : {Expect{"two.json", false, false}, Expect{"four.json", true, true},
                          Expect{"eight.json", false, false}}) {
    SCOPED_TRACE(e.file);
    auto player = g.Dump(e.file)["player"];
    EXPECT_EQ(player["fastForward"], e.fastForward);
    EXPECT_EQ(player["fullScreen"], e.fullScreen);
  }
  std::string report = ReadFile(g.game / "Report_Game.txt");
  EXPECT_NE(report.find("display: full screen\ndisplay: window"), std::string::npos) << report;
}

// A comfort key that the game's own key settings use stays the game's.
TEST(Comforts, AKeyOfTheGamesKeySettingsStaysTheGames) {
  ComfortGame g;
  std::filesystem::create_directories(g.game / "user_data");
  WriteFile(g.game / "user_data" / "KeyConfig.dat", KeyConfigWith(0x09));
  auto r = g.Run(4, {Press(2, kTab)}, {"--dump-state", (g.dir / "end.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(g.Dump("end.json")["player"]["fastForward"], false);
  EXPECT_NE(ReadFile(g.game / "Report_Game.txt")
                .find("fast-forward key Tab: the game's key settings give it to the pad; the fast-forward key is off"),
            std::string::npos);
}

TEST(Comforts, AFolderAsTheOnlyArgumentIsTheGameToOpen) {
  ComfortGame g;
  auto r = testsupport::RunTarvik({g.game.string(), "--headless", "--no-wait", "--frames", "3", "--dump-state",
                                   (g.dir / "end.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(g.Dump("end.json")["frames"], 3);
  EXPECT_TRUE(std::filesystem::exists(g.game / "Report_Game.txt"));
}

// In a real window under a window manager: the window is twice 640x480, F12
// saves a screenshot, and Alt+Enter fills the screen and gives the window back;
// a game closed in full screen keeps no full-screen window placement.
TEST(Comforts, InAWindowScaleScreenshotAndFullScreenWork) {
  ComfortGame g;
  const std::string geometry = "xdotool getwindowgeometry \"$w\" | grep Geometry\n";
  const std::string altEnter = "xdotool keydown alt; sleep 0.2; xdotool key Return; xdotool keyup alt; sleep 0.5\n";
  std::string script = "command -v openbox > /dev/null || { echo 'no window manager'; exit 0; }\n"
                       "openbox > /dev/null 2>&1 & sleep 1\n"
                       "export XDG_CONFIG_HOME='" + (g.dir / "config").string() + "'\n" +
                       testsupport::WindowedRunScript(g.game, "--frames 3600 --scale 2",
                                                      "echo window; " + geometry + "xdotool key F12; sleep 0.5\n" +
                                                          altEnter + "echo full; " + geometry + altEnter +
                                                          "echo back; " + geometry + altEnter);
  auto run = testsupport::RunInXvfb(script, "1600x1200x24");
  if (!run || run->out.find("no window manager") != std::string::npos)
    GTEST_SKIP() << "needs xvfb-run, xdotool and openbox";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  EXPECT_NE(run->out.find("window\n  Geometry: 1280x960\nfull\n  Geometry: 1600x1200\nback\n  Geometry: 1280x960\n"),
            std::string::npos)
      << run->out;
  int shots = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(g.game / "user_data" / "screenshots"))
    ++shots;
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(std::filesystem::exists(g.game / "user_data" / "Window.dat"));
}

// A scale too large for the desktop gives the largest whole factor that fits.
TEST(Comforts, AScaleLargerThanTheDesktopTakesTheLargestThatFits) {
  ComfortGame g;
  std::string script = "export XDG_CONFIG_HOME='" + (g.dir / "config").string() + "'\n\"$TARVIK_BIN\" --game-dir '" +
                       g.game.string() + "' --frames 20 --scale 5 2> /dev/null\n";
  auto run = testsupport::RunInXvfb(script, "1400x1100x24");
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  std::string report = ReadFile(g.game / "Report_Game.txt");
  EXPECT_NE(report.find("window: scale 5 does not fit the desktop; scale 2"), std::string::npos) << report;
}
