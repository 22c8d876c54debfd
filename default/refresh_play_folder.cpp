// Keeps the folder the default game is played in up to date with the build:
//
//     refresh_play_folder GAME_DIR PLAY_DIR
//
// makes PLAY_DIR a copy of GAME_DIR when it is missing, and when the game's
// stamp (GameStamp.txt) differs from the copy's, replaces the copy's game
// files and drops its data/ (made again from default/ at the next start),
// keeping the player's own files: user_data/ with the saves, options,
// rankings and replays, and the report. The same refresh an installed
// player does for its user's copy.
#include <cstdio>
#include <string>

#include "shell/InstalledGame.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: refresh_play_folder GAME_DIR PLAY_DIR\n");
    return 2;
  }
  std::string error;
  const bool ok = PrepareGameCopy(argv[1], argv[2], error);
  if (!error.empty()) std::fprintf(stderr, "refresh_play_folder: %s\n", error.c_str());
  return ok && error.empty() ? 0 : 1;
}
