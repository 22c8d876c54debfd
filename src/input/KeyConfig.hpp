#pragma once
// KEYCONFIG: the player's key assignment, read from "user_data\KeyConfig.dat"
// (108 raw bytes, little-endian, no version header). The player only reads it.
#include <array>
#include <cstdint>
#include <string>

struct KeyConfigEntry {
  std::int32_t source = 8;  // 0..7 joystick number, 8 keyboard
  std::uint16_t code = 0;   // virtual-key code, or joystick button mask / axis code
};

constexpr std::int32_t kKeySourceKeyboard = 8;
// Axis codes of joystick entries (they also match joystick buttons 9 to 12).
constexpr std::uint16_t kAxisLeft = 256;    // X at or below 10000
constexpr std::uint16_t kAxisRight = 512;   // X at or above 55535
constexpr std::uint16_t kAxisUp = 1024;     // Y at or below 10000
constexpr std::uint16_t kAxisDown = 2048;   // Y at or above 55535

struct KEYCONFIG {
  static constexpr int kEntries = 12;
  static constexpr std::size_t kFileSize = 108;
  // 0 left, 1 right, 2 up, 3 down, 4..11 pad buttons 0..7.
  std::array<KeyConfigEntry, kEntries> entries{};
  std::int32_t nCount = 12;
  std::int32_t nJoysticks = 1;  // joysticks to poll
  std::int32_t bUse = 0;        // 0: the fixed mapping applies instead of the entries

  KEYCONFIG();  // the default assignment
};

// The assignment from the file's bytes; false (out untouched) when they are too
// short. Counts outside what the entries and joystick numbers can serve are
// limited to them.
bool ParseKeyConfig(const std::string& bytes, KEYCONFIG& out);
// Reads "user_data\KeyConfig.dat" under the game folder; a file that is
// missing, unreadable or short gives the defaults.
KEYCONFIG LoadKeyConfig();
