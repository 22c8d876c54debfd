#pragma once
// System.ini: the user's key=value settings. The key names, their order and
// their defaults come from the project (the IniKeyDef list of System.dat); the
// reader maps them by position: 0..7 the integer settings in table order, 8
// FreeStage, 9 English.
#include <string>
#include <vector>

#include "data/GameSettings.hpp"

struct IniKeyDef {
  std::string name;
  int nDefault = 0;
  std::string text;
};

// The ten keys of a new project, in order.
std::vector<IniKeyDef> DefaultIniKeyDefs();

void SetIniDefaults(GameSettings& s, const std::vector<IniKeyDef>& keys);
// Reads the file at the game path (found through the game-path resolver) into
// s. False for a file that cannot be opened, that ends before an "Exit" line
// or a NUL byte, or whose key or value reaches 2048 bytes; the caller then
// restores the defaults.
bool ReadSystemIni(const std::string& gamePath, GameSettings& s, const std::vector<IniKeyDef>& keys);
// The same over bytes already in memory.
bool ParseSystemIni(const std::string& bytes, GameSettings& s, const std::vector<IniKeyDef>& keys);
