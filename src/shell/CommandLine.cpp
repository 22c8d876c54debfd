/*
 * Turns argv into a CommandLine with CLI11: most options fill its fields directly, while
 * repeatable frame options and player settings are first collected as text. After parsing, N:FILE
 * values become requests, plain --dump-state files are sorted apart, player settings are validated
 * on a scratch PlayerSettings, a lone folder argument becomes the game folder, and file paths are
 * made absolute. An exit code comes back only when the program must end now; success is nullopt.
 */
#include "shell/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "shell/PlayerSettings.hpp"

namespace {
// File options name paths relative to where the program was started, not to
// the game folder it changes into.
void MakeAbsolute(std::string& path) {
  // An empty path means the option was not given and must stay empty; if absolute() fails, the
  // path is kept as given.
  if (path.empty()) return;
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  if (!ec) path = abs.string();
}
}  // namespace

bool ParseFrameFile(const std::string& value, FrameFileRequest& out) {
  auto colon = value.find(':');
  // Needs at least one character on each side of the first colon: "12:a.png" splits at index 2,
  // while ":a", "12:" and "12" are refused; any later colons belong to the path.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= value.size()) return false;
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    // The bound is checked before each multiply, so n stays below about 1e13 and cannot wrap;
    // leading zeros are allowed, and "007:x" gives frame 7.
    if (value[i] < '0' || value[i] > '9' || n > 1'000'000'000'000ull) return false;
    n = n * 10 + static_cast<std::uint64_t>(value[i] - '0');
  }
  // A frame of 0 is refused, as frames count from 1.
  if (n == 0) return false;
  out.frame = n;
  out.path = value.substr(colon + 1);
  return true;
}

bool ParseTimedMessage(const std::string& text, CommandLine::TimedMessage& out) {
  std::istringstream in(text);
  std::string part;
  std::vector<long long> values;
  // Each colon-separated part must be a whole decimal number: stoll throws on an empty part, as in
  // "1::2", and the used count rejects trailing text such as "5x" or the "x10" of "0x10".
  while (std::getline(in, part, ':')) {
    try {
      size_t used = 0;
      values.push_back(std::stoll(part, &used));
      if (used != part.size()) return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  // Needs two to four numbers, a frame of at least 1 and an id of at least 0: "60:1024" gives
  // frame 60, id 1024, and wParam and lParam 0.
  if (values.size() < 2 || values.size() > 4 || values[0] < 1 || values[1] < 0) return false;
  out.frame = static_cast<std::uint64_t>(values[0]);
  out.id = static_cast<std::uint32_t>(values[1]);
  out.wParam = values.size() > 2 ? static_cast<std::uintptr_t>(values[2]) : 0;
  out.lParam = values.size() > 3 ? static_cast<std::intptr_t>(values[3]) : 0;
  return true;
}

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Tarvik: plays a game made with the side-view action game kit."};
  app.add_option("stage", out.stage,
                 "stage or replay file to play directly instead of the title, or the game's folder");
  auto* gameDir = app.add_option("--game-dir", out.gameDir,
                                 "the game's folder (default: the current folder, else the installed default game)");
  app.add_flag("--headless", out.headless, "no window and no sound device; boxes take their default answer");
  app.add_option("--frames", out.frames, "quit after N frames");
  app.add_flag("--no-wait", out.noWait, "no frame pacing");
  // Repeatable options take one value per use, so that the stage path may
  // follow any of them.
  std::vector<std::string> dumps;
  app.add_option("--dump-state", dumps,
                 "write the play state as JSON to FILE at exit, or at the end of frame N (N:FILE, repeatable)")
      ->type_name("[N:]FILE")
      ->allow_extra_args(false);
  std::vector<std::string> shots;
  app.add_option("--screenshot", shots, "write the frame presented as frame N (from 1) to FILE.png (repeatable)")
      ->type_name("N:FILE.png")
      ->allow_extra_args(false)
      ->check([](const std::string& v) {
        FrameFileRequest r;
        return ParseFrameFile(v, r) ? std::string() : "expected N:FILE.png with N >= 1";
      });
  app.add_flag("--show-launcher", out.showLauncher,
               "a headless run shows the start-up launcher too (for --input scripts), instead of taking the stored choice");
  app.add_flag("--show-save-dialog", out.showSaveDialog,
               "F1 and F2 in a headless run open the replay save dialog too (for --input scripts), instead of saving "
               "under the proposed name");
  app.add_option("--input", out.inputScript, "play pad 0 from the input script FILE instead of the devices");
  app.add_option("--stage-input", out.stageInputs,
                 "play pad 0 of the next stage started from the input script FILE, from that stage's first frame "
                 "to the script's last (repeatable: one script per stage, in turn)")
      ->type_name("FILE")
      ->allow_extra_args(false);
  app.add_option("--record-input", out.recordInput, "write pad 0, the game keys and dialog input of every frame as an input script to FILE at exit");
  app.add_option("--audio-out", out.audioOut, "mix the sound into FILE.wav (1/60 s per frame) instead of a device");
  app.add_option("--export-video", out.exportVideo,
                 "play the replay file given as the stage once, headless and unpaced, into the video FILE (.mp4: "
                 "H.264 and AAC, .webm: VP9 and Opus, .mkv: FFV1 and PCM, lossless), at 60 frames a second, "
                 "enlarged by --scale");
  std::vector<std::string> sendAt;
  app.add_option("--send-at", sendAt,
                 "at frame N the game thread sends window message ID (FRAME:ID[:WPARAM[:LPARAM]], repeatable)")
      ->allow_extra_args(false)
      ->check([](const std::string& v) {
        CommandLine::TimedMessage m;
        return ParseTimedMessage(v, m) ? std::string() : "expected FRAME:ID[:WPARAM[:LPARAM]]";
      });
  // The player's own settings: each wins over the settings file.
  std::string scale, filter, soundFont, screenshotKey, fastForwardKey, fullScreenKey;
  bool fullScreen = false, window = false;
  const char* settings = "Player settings (also in the settings file, see --print-settings)";
  app.add_option("--scale", scale, "window size: 640x480 times N (1 to 8; default 1)")
      ->group(settings)
      ->type_name("N");
  app.add_option("--filter", filter, "scaling filter: sharp (whole factors, the default) or smooth")
      ->group(settings)
      ->type_name("sharp|smooth");
  app.add_option("--soundfont", soundFont, "General MIDI soundfont for MIDI music (default: found automatically)")
      ->group(settings)
      ->type_name("FILE.sf2");
  auto* fullScreenFlag =
      app.add_flag("--fullscreen", fullScreen, "start in full screen, whatever the game's System.ini says")
          ->group(settings);
  app.add_flag("--window", window, "start in a window, whatever the game's System.ini says")
      ->group(settings)
      ->excludes(fullScreenFlag);
  app.add_option("--screenshot-key", screenshotKey, "key that saves a screenshot (default F12; none: off)")
      ->group(settings)
      ->type_name("KEY");
  app.add_option("--fast-forward-key", fastForwardKey, "key that runs the game unpaced while held (default Tab)")
      ->group(settings)
      ->type_name("KEY");
  app.add_option("--fullscreen-key", fullScreenKey, "key that switches full screen, as Alt+Enter does (default F11)")
      ->group(settings)
      ->type_name("KEY");
  app.add_flag("--print-settings", out.printSettings,
               "print the player settings in use, in the settings file's format, and end")
      ->group(settings);
  // An empty group hides the option from the help text.
  app.add_flag("--effects-picture", out.effectsPicture, "show a test picture of every blit and sprite effect")
      ->group("");
  app.footer(
      "Keys: the pad is the cursor keys and Z X C V A S D F (or the game's key settings); F1 and F2 save\n"
      "the replay of this or the last attempt; Space opens the pause menu of a stage; Escape closes the game.\n"
      "By default F12 saves a screenshot into user_data/screenshots/ of the game folder, Tab held runs\n"
      "the game unpaced and F11 switches full screen; Alt+Enter always switches full screen.\n"
      "Player settings are read from $XDG_CONFIG_HOME/tarvik/settings.conf (else\n"
      "~/.config/tarvik/settings.conf), one 'name = value' a line: scale, filter, soundfont,\n"
      "fullscreen (yes, no or game), screenshot-key, fast-forward-key, fullscreen-key.");
  app.add_flag("--text-sample", out.textSample, "every scene shows a sample box of text and icons")->group("");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::printf("%s", app.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tarvik: %s\nRun 'tarvik --help' for the options.\n", e.what());
    return 2;
  }
  for (const std::string& v : shots) {
    FrameFileRequest r;
    ParseFrameFile(v, r);
    MakeAbsolute(r.path);
    out.screenshots.push_back(r);
  }
  // A value that is not N:FILE, such as "out.json" or "a:b", is the single at-exit dump:
  // "--dump-state out.json --dump-state 300:f.json" gives dumpState out.json and one frame dump,
  // while two plain files end with 2.
  for (const std::string& v : dumps) {
    FrameFileRequest r;
    if (ParseFrameFile(v, r)) {
      MakeAbsolute(r.path);
      out.frameDumps.push_back(r);
    } else if (out.dumpState.empty()) {
      out.dumpState = v;
    } else {
      std::fprintf(stderr, "tarvik: --dump-state: one FILE at exit, and N:FILE for any frame\n");
      return 2;
    }
  }
  // Already validated by the check above; each value is parsed straight into a new element.
  for (const auto& v : sendAt) ParseTimedMessage(v, out.sendAt.emplace_back());
  // Made absolute before it is recorded, so the setting names the file relative to the start
  // folder.
  MakeAbsolute(soundFont);
  // The order of this table fixes the order in playerSettings, and fullscreen, if given, comes
  // last. Each name is also its option's name without the dashes, which the error below prints.
  const std::pair<const char*, const std::string*> given[] = {
      {"scale", &scale},           {"filter", &filter},
      {"soundfont", &soundFont},   {"screenshot-key", &screenshotKey},
      {"fast-forward-key", &fastForwardKey}, {"fullscreen-key", &fullScreenKey},
  };
  for (const auto& [name, value] : given)
    if (!value->empty()) out.playerSettings.emplace_back(name, *value);
  // excludes() lets at most one of the two flags through, so this adds at most one entry.
  if (fullScreen || window) out.playerSettings.emplace_back("fullscreen", fullScreen ? "yes" : "no");
  // The scratch PlayerSettings only validates each value; the name and value pairs themselves
  // travel on in playerSettings.
  PlayerSettings checked;
  for (const auto& [name, value] : out.playerSettings) {
    std::string error;
    if (!ApplyPlayerSetting(name, value, checked, error)) {
      std::fprintf(stderr, "tarvik: --%s: %s\nRun 'tarvik --help' for the options.\n", name.c_str(), error.c_str());
      return 2;
    }
  }
  out.gameDirGiven = gameDir->count() > 0;
  // A folder as the only argument is the game to open.
  std::error_code ec;
  // Applies only when --game-dir was not given; the error_code form of is_directory does not
  // throw, and a path that is not a folder stays the stage.
  if (!out.gameDirGiven && !out.stage.empty() && std::filesystem::is_directory(out.stage, ec)) {
    out.gameDir = out.stage;
    out.stage.clear();
    out.gameDirGiven = true;
  }
  MakeAbsolute(out.dumpState);
  MakeAbsolute(out.inputScript);
  MakeAbsolute(out.recordInput);
  for (std::string& script : out.stageInputs) MakeAbsolute(script);
  MakeAbsolute(out.audioOut);
  MakeAbsolute(out.exportVideo);
  // An export plays as fast as it can, without a window or a sound card.
  if (!out.exportVideo.empty()) out.headless = out.noWait = true;
  // Runs after the folder case, so a stage moved into gameDir is already empty and stays empty.
  MakeAbsolute(out.stage);
  return std::nullopt;
}
