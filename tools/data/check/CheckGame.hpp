#pragma once
// `tarvik-data check GAME_DIR`: every data file of a game read as the player
// reads it, every reference its data makes followed, and each problem found
// reported at the file, record and field that lead to it.
#include <string>

#include "Findings.hpp"

// Checks the game folder `gameDir` (it becomes the current folder). Throws
// DataError when the folder cannot be entered.
void CheckGame(const std::string& gameDir, Findings& findings);
