#pragma once
// The player's own settings, apart from any game: window scaling and filter,
// the MIDI soundfont, full screen, and the keys of the comforts (screenshot,
// fast-forward, full screen). They live in a small text file under the user's
// configuration folder, one "name = value" a line, and each has a
// command-line option that wins over the file. The player only reads the file.
#include <string>
#include <utility>
#include <vector>

enum class FullScreenChoice { Game, Yes, No };  // Game: as the game's System.ini says

struct PlayerSettings {
  int scale = 1;        // the window is 640x480 times this whole factor
  bool smooth = false;  // smooth (linear) scaling instead of sharp pixels
  std::string soundFont;  // empty: found automatically
  FullScreenChoice fullScreen = FullScreenChoice::Game;
  int screenshotKey = 0x7B;   // F12
  int fastForwardKey = 0x09;  // Tab
  int fullScreenKey = 0x7A;   // F11; Alt+Enter always switches too
};

inline constexpr int kMaxScale = 8;

// One "name = value" setting onto the settings; false with a reason when the
// name is unknown or the value is not one the name takes.
bool ApplyPlayerSetting(const std::string& name, const std::string& value, PlayerSettings& out, std::string& error);
// The text of a settings file. False with "line N: reason" at the first
// damaged line; out is then untouched. Two comfort keys that are the same key
// are damage too.
bool ParsePlayerSettings(const std::string& text, PlayerSettings& out, std::string& error);
// The settings in the file's format, every setting named.
std::string FormatPlayerSettings(const PlayerSettings& settings);

// $XDG_CONFIG_HOME/tarvik/settings.conf, else ~/.config/tarvik/settings.conf;
// empty when neither folder can be told.
std::string PlayerSettingsPath();
// The file at path onto defaults, then the command line's overrides (name,
// value) in order. A missing file gives the defaults silently; a damaged one
// gives the defaults and a line on stderr and in the report, and is left as
// it is. False with a reason when an override is bad.
bool LoadPlayerSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& overrides,
                        PlayerSettings& out, std::string& error);

// The settings in use for this run.
PlayerSettings& PlayerSettingsInUse();
