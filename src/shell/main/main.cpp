/*
 * Parses the command line. When settings printing is requested, it loads the player's settings
 * (file, then overrides) and prints them in the file's format instead of running the game.
 * Otherwise it hands over to TarvikMain.
 */
#include <cstdio>

#include "shell/App.hpp"
#include "shell/CommandLine.hpp"
#include "shell/PlayerSettings.hpp"

int main(int argc, char** argv) {
  CommandLine cmd;
  // A returned code means the run ends here with that code.
  if (auto code = ParseCommandLine(argc, argv, cmd)) return *code;
  if (cmd.printSettings) {
    PlayerSettings settings;
    std::string error;
    std::string path = PlayerSettingsPath();
    if (!LoadPlayerSettings(path, cmd.playerSettings, settings, error)) {
      std::fprintf(stderr, "tarvik: %s\n", error.c_str());
      // A bad override ends with exit code 2.
      return 2;
    }
    std::printf("# Tarvik player settings (%s)\n%s", path.empty() ? "no settings folder" : path.c_str(),
                FormatPlayerSettings(settings).c_str());
    return 0;
  }
  return TarvikMain(cmd);
}
