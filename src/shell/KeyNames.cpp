/*
 * Converts between key names and virtual-key codes, and tells why a key cannot be bound.
 * KeyFromName accepts "none", a single letter or digit, F1 to F24, and the table's names, all
 * case-insensitively, and returns -1 for anything else. KeyName goes the other way, falling back
 * to "key N". GameKeyReason is empty when the game leaves the key free; its second form also
 * checks the key settings.
 */
#include "shell/KeyNames.hpp"

#include <cctype>

#include "input/KeyConfig.hpp"

namespace {
struct NamedKey {
  const char* name;
  int vk;
};
// Keys that carry no letter or digit; letters and digits are their own names.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},       {"Enter", 0x0D},      {"Pause", 0x13},    {"CapsLock", 0x14},
    {"Escape", 0x1B},    {"Space", 0x20},     {"PageUp", 0x21},     {"PageDown", 0x22}, {"End", 0x23},
    {"Home", 0x24},      {"Left", 0x25},      {"Up", 0x26},         {"Right", 0x27},    {"Down", 0x28},
    {"PrintScreen", 0x2C}, {"Insert", 0x2D},  {"Delete", 0x2E},     {"Keypad0", 0x60},  {"Keypad1", 0x61},
    {"Keypad2", 0x62},   {"Keypad3", 0x63},   {"Keypad4", 0x64},    {"Keypad5", 0x65},  {"Keypad6", 0x66},
    {"Keypad7", 0x67},   {"Keypad8", 0x68},   {"Keypad9", 0x69},    {"KeypadMultiply", 0x6A},
    {"KeypadPlus", 0x6B}, {"KeypadMinus", 0x6D}, {"KeypadPeriod", 0x6E}, {"KeypadDivide", 0x6F},
    {"NumLock", 0x90},   {"ScrollLock", 0x91}, {"Shift", 0x10},     {"Ctrl", 0x11},     {"Alt", 0x12},
    {"Minus", 0xBD},     {"Equals", 0xBB},    {"Comma", 0xBC},      {"Period", 0xBE},   {"Slash", 0xBF},
    {"Semicolon", 0xBA}, {"Apostrophe", 0xDE}, {"Backquote", 0xC0}, {"LeftBracket", 0xDB},
    {"RightBracket", 0xDD}, {"Backslash", 0xDC},
};
constexpr int kVkF1 = 0x70;

// The match must cover both strings whole, so "tab" matches "Tab" but "Ta" does not.
bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// Generic Shift, Ctrl and Alt, and their left and right keys.
bool IsModifier(int vk) { return (vk >= 0x10 && vk <= 0x12) || (vk >= 0xA0 && vk <= 0xA5); }
}  // namespace

int KeyFromName(const std::string& name) {
  if (SameName(name, "none")) return 0;
  // "q" gives 'Q' (81) and "5" gives '5' (53). "F" alone lands here, not among the function keys.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  // "F12" gives kVkF1 + 11. "F05" and "F25" give -1 because of the leading-zero test and the range
  // test.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      // Stopping once n passes 24 keeps a long digit run from overflowing: "F999" ends at its
      // third digit with n = 99.
      if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 24) return -1;
      n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= 24 && name[1] != '0' ? kVkF1 + n - 1 : -1;
  }
  for (const NamedKey& k : kNamedKeys)
    if (SameName(name, k.name)) return k.vk;
  return -1;
}

std::string KeyName(int vk) {
  if (vk == 0) return "none";
  // Only upper-case codes are letters, so 0x61 falls through to the table and gives "Keypad1".
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  if (vk >= kVkF1 && vk < kVkF1 + 24) return "F" + std::to_string(vk - kVkF1 + 1);
  for (const NamedKey& k : kNamedKeys)
    if (k.vk == vk) return k.name;
  // KeyFromName does not read this form back, so such a name turns into -1.
  return "key " + std::to_string(vk);
}

// The keys the game reads itself: F1 to F3, Space, Escape, Enter, the modifiers, the arrows and
// eight pad letters.
std::string GameKeyReason(int vk) {
  if (vk >= kVkF1 && vk <= kVkF1 + 2) return "the stage and the results read it";
  if (vk == 0x20) return "it opens the pause menu of a stage";
  if (vk == 0x1B) return "it closes the game";
  if (vk == 0x0D) return "Alt+Enter switches full screen";
  if (IsModifier(vk)) return "it is a modifier key";
  if (vk >= 0x25 && vk <= 0x28) return "it moves the pad";
  for (char c : {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'})
    if (vk == c) return "it is a pad button";
  return {};
}

std::string GameKeyReason(int vk, const KEYCONFIG& config) {
  std::string reason = GameKeyReason(vk);
  // The key settings are consulted only when no fixed reason applies and they are in use. The loop
  // stops at the array's end even if nCount is larger.
  if (!reason.empty() || !config.bUse) return reason;
  for (int i = 0; i < config.nCount && i < KEYCONFIG::kEntries; ++i) {
    const KeyConfigEntry& e = config.entries[static_cast<std::size_t>(i)];
    if (e.source == kKeySourceKeyboard && e.code == vk) return "the game's key settings give it to the pad";
  }
  return {};
}
