#include "shell/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>

namespace {
// File options name paths relative to where the program was started, not to
// the game folder it changes into.
void MakeAbsolute(std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  if (!ec) path = abs.string();
}
}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Tarvik: plays a game made with the side-view action game kit."};
  app.add_option("stage", out.stage, "stage file to play directly instead of the title");
  app.add_option("--game-dir", out.gameDir, "the game's folder (default: the current folder)");
  app.add_flag("--headless", out.headless, "no window and no sound device; boxes take their default answer");
  app.add_option("--frames", out.frames, "quit after N frames");
  app.add_flag("--no-wait", out.noWait, "no frame pacing");
  app.add_option("--dump-state", out.dumpState, "write the play state as JSON to FILE at exit");
  app.add_option("--input", out.inputScript, "play pad 0 from the input script FILE instead of the devices");
  app.add_option("--record-input", out.recordInput, "write pad 0 of every frame as an input script to FILE at exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::printf("%s", app.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tarvik: %s\nRun 'tarvik --help' for the options.\n", e.what());
    return 2;
  }
  MakeAbsolute(out.dumpState);
  MakeAbsolute(out.inputScript);
  MakeAbsolute(out.recordInput);
  MakeAbsolute(out.stage);
  return std::nullopt;
}
