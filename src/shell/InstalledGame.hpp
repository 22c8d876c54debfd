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
// installed folder when it is missing (whole or not at all), and refreshed
// when the installed game's stamp differs from the copy's (an upgrade), the
// player's own files in user_data/ kept. Empty with a reason when there is
// no installed game or the copy cannot be made; a refresh that fails leaves
// the copy playable and gives its reason with the folder.
std::string PrepareInstalledGame(const std::string& programPath, std::string& error);
// The same for any game folder `game` and its copy `copy` (the build keeps
// its play folder so): `copy` made when missing, refreshed when the stamps
// differ. False with a reason when the copy cannot be made; a refresh that
// fails gives its reason and leaves the copy playable.
bool PrepareGameCopy(const std::string& game, const std::string& copy, std::string& error);
