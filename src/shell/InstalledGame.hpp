#pragma once
// The default game of an installed player: the program in PREFIX/bin finds
// it in PREFIX/share/tarvik/game, and plays a copy of it in the user's data
// folder, since a game folder also holds the player's saves and logs.
#include <string>

// Whether `dir` holds a game (the System.dat of its data/, or of the default/
// that data/ is made from).
bool IsGameFolder(const std::string& dir);
// $XDG_DATA_HOME/tarvik/game, else ~/.local/share/tarvik/game; empty when
// neither can be told.
std::string UserGameFolder();
// The installed default game beside the program at `programPath`, empty when
// there is none.
std::string InstalledGameFolder(const std::string& programPath);
// The folder to play the installed game in: the user's copy, made from the
// installed folder when it is missing (whole or not at all). Empty with a
// reason when there is no installed game or the copy cannot be made.
std::string PrepareInstalledGame(const std::string& programPath, std::string& error);
