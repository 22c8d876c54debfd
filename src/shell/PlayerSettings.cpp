/*
 * Reads, checks, formats and locates the player's settings file. ApplyPlayerSetting is the one
 * place where a name and value are checked and stored. ParsePlayerSettings feeds it each file
 * line, and LoadPlayerSettings feeds it the command-line overrides after the file. The three
 * comfort keys go through the kKeyFields table of member pointers, so applying, formatting and the
 * clash check all use the same names in one order. A key must be a known name, must not be one the
 * game reads, and must differ from the other comfort keys.
 */
#include "shell/PlayerSettings.hpp"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/FileRead.hpp"
#include "core/Log.hpp"
#include "shell/KeyNames.hpp"

namespace {
// Spaces, tabs and '\r' are stripped, so Windows line endings are dropped; for example, "  scale =
// 2\r" becomes "scale = 2", and a line of blanks becomes empty.
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r";
  auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// out is written only when both checks pass; otherwise it keeps its previous value.
bool ParseKey(const std::string& value, int& out, std::string& error) {
  int vk = KeyFromName(value);
  if (vk < 0) {
    error = "'" + value + "' is no key name (F1 to F24, A to Z, 0 to 9, Tab, Home, ... or none)";
    return false;
  }
  if (std::string why = GameKeyReason(vk); !why.empty()) {
    error = KeyName(vk) + " is a key of the game: " + why;
    return false;
  }
  out = vk;
  return true;
}

// Any value other than Yes or No is written as "game"; ApplyPlayerSetting matches against these
// same words, so parsing and formatting agree.
const char* FullScreenName(FullScreenChoice c) {
  return c == FullScreenChoice::Yes ? "yes" : c == FullScreenChoice::No ? "no" : "game";
}

// The three comfort keys in the order the file names them.
struct ComfortKeyField {
  const char* name;
  // A pointer to an int member lets one loop read or write any of the three key fields.
  int PlayerSettings::*key;
};
constexpr ComfortKeyField kKeyFields[] = {
    {"screenshot-key", &PlayerSettings::screenshotKey},
    {"fast-forward-key", &PlayerSettings::fastForwardKey},
    {"fullscreen-key", &PlayerSettings::fullScreenKey},
};

// Two comfort keys on one key: the second would never be seen.
bool KeysDiffer(const PlayerSettings& s, std::string& error) {
  // Each pair is checked once (i < j), which is three pairs for three keys; 0 ("none") never
  // counts as a clash, so several keys may be none.
  for (std::size_t i = 0; i < std::size(kKeyFields); ++i)
    for (std::size_t j = i + 1; j < std::size(kKeyFields); ++j) {
      int a = s.*kKeyFields[i].key;
      if (a != 0 && a == s.*kKeyFields[j].key) {
        error = std::string(kKeyFields[i].name) + " and " + kKeyFields[j].name + " are both " + KeyName(a);
        return false;
      }
    }
  return true;
}
}  // namespace

bool ApplyPlayerSetting(const std::string& name, const std::string& value, PlayerSettings& out, std::string& error) {
  if (name == "scale") {
    // Only one character from '1' to '0' + kMaxScale ('8') is taken: "3" gives 3, while "0", "9"
    // and "10" are refused.
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + kMaxScale) {
      out.scale = value[0] - '0';
      return true;
    }
    error = "scale takes a whole factor from 1 to " + std::to_string(kMaxScale) + ", not '" + value + "'";
    return false;
  }
  if (name == "filter") {
    if (value == "sharp" || value == "smooth") {
      out.smooth = value == "smooth";
      return true;
    }
    error = "filter is sharp or smooth, not '" + value + "'";
    return false;
  }
  if (name == "soundfont") {
    out.soundFont = value;
    return true;
  }
  if (name == "fullscreen") {
    // The accepted words come from FullScreenName, so they are exactly the ones
    // FormatPlayerSettings writes.
    for (FullScreenChoice c : {FullScreenChoice::Game, FullScreenChoice::Yes, FullScreenChoice::No})
      if (value == FullScreenName(c)) {
        out.fullScreen = c;
        return true;
      }
    error = "fullscreen is yes, no or game, not '" + value + "'";
    return false;
  }
  // Key names are tried last; a name that matches nothing here is unknown.
  for (const ComfortKeyField& f : kKeyFields)
    if (name == f.name) return ParseKey(value, out.*f.key, error);
  error = "unknown setting '" + name + "'";
  return false;
}

bool ParsePlayerSettings(const std::string& text, PlayerSettings& out, std::string& error) {
  PlayerSettings s;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> seen;
  // Blank and comment lines are still counted, so "line N" matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    std::string why;
    if (eq == std::string::npos) {
      why = "expected NAME = VALUE";
    } else {
      std::string name = Trim(line.substr(0, eq));
      // A repeated name, known or not, is damage, and it is reported before its value is looked
      // at.
      for (const std::string& n : seen)
        if (n == name) why = name + " is set twice";
      seen.push_back(name);
      // The reason from ApplyPlayerSetting lands in why, so a bad value stops parsing at this
      // line.
      if (why.empty()) ApplyPlayerSetting(name, Trim(line.substr(eq + 1)), s, why);
    }
    if (!why.empty()) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  if (!KeysDiffer(s, error)) return false;
  // The work was done on the local copy s, so out changes only when the whole text and the clash
  // check pass.
  out = s;
  return true;
}

std::string FormatPlayerSettings(const PlayerSettings& s) {
  std::string text;
  text += "scale = " + std::to_string(s.scale) + "\n";
  text += std::string("filter = ") + (s.smooth ? "smooth" : "sharp") + "\n";
  text += "soundfont = " + s.soundFont + "\n";
  text += std::string("fullscreen = ") + FullScreenName(s.fullScreen) + "\n";
  for (const ComfortKeyField& f : kKeyFields) text += std::string(f.name) + " = " + KeyName(s.*f.key) + "\n";
  return text;
}

// Only absolute folders are used; a relative XDG_CONFIG_HOME falls back to HOME.
std::string PlayerSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/tarvik/settings.conf";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/tarvik/settings.conf";
  return {};
}

bool LoadPlayerSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& overrides,
                        PlayerSettings& out, std::string& error) {
  // Defaults are set first: ParsePlayerSettings leaves out untouched when it fails, and an
  // unreadable or missing file skips parsing, so both cases leave the defaults.
  out = PlayerSettings{};
  std::string text, why;
  if (!path.empty() && ReadWholeFile(path, FileKind::Settings, text) && !ParsePlayerSettings(text, out, why)) {
    LogReport("player settings %s: %s; the player's defaults are used", path.c_str(), why.c_str());
    std::fprintf(stderr, "tarvik: player settings %s: %s; the player's defaults are used\n", path.c_str(),
                 why.c_str());
  }
  // Overrides come after the file, so they win; the first bad one stops loading with its reason.
  for (const auto& [name, value] : overrides) {
    if (!ApplyPlayerSetting(name, value, out, error)) return false;
  }
  // Checked again because an override can create a clash: with the default screenshot key F12, an
  // override of fast-forward-key = F12 gives "screenshot-key and fast-forward-key are both F12".
  return KeysDiffer(out, error);
}

// A single function-local instance shared by the whole run.
PlayerSettings& PlayerSettingsInUse() {
  static PlayerSettings settings;
  return settings;
}
