/*
 * Reads the player's key assignment from a fixed little-endian layout: twelve 8-byte entries (a
 * 32-bit source, then a 16-bit code at offset 4), followed by three 32-bit values at offsets 96,
 * 100 and 104. LoadKeyConfig resolves and reads the file, cuts it to that size and hands it to
 * ParseKeyConfig. On any failure along the way it keeps the constructor's defaults.
 */
#include "input/KeyConfig.hpp"

#include <algorithm>

#include "core/FileRead.hpp"
#include "data/GamePath.hpp"
#include "input/Pad.hpp"

namespace {

// Assembles four bytes starting at `at`, lowest first. Each byte is cast to unsigned char first,
// so bytes of 0x80 and above do not sign-extend into the high bits. The caller must ensure that at
// + 3 lies inside b.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

KEYCONFIG::KEYCONFIG() {
  // Cursor left, right, up, down; Z, X, C, V, A, S, D, F.
  static constexpr std::uint16_t kKeys[kEntries] = {0x25, 0x27, 0x26, 0x28, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
  for (int i = 0; i < kEntries; ++i) entries[i] = {kKeySourceKeyboard, kKeys[i]};
}

bool ParseKeyConfig(const std::string& bytes, KEYCONFIG& out) {
  if (bytes.size() < KEYCONFIG::kFileSize) return false;
  KEYCONFIG cfg;
  for (int i = 0; i < KEYCONFIG::kEntries; ++i) {
    // Entry i occupies bytes i*8 to i*8+7, so entry 11 ends at byte 95. Bytes 6 and 7 of each
    // entry are never read.
    cfg.entries[i].source = static_cast<std::int32_t>(Le32(bytes, i * 8));
    cfg.entries[i].code = Le16(bytes, i * 8 + 4);
  }
  // The entry count decides how many entries drive buttons; more than the
  // twelve stored would read past them.
  cfg.nCount = std::clamp(static_cast<std::int32_t>(Le32(bytes, 96)), 0, KEYCONFIG::kEntries);
  // Any value below 0 becomes 0, which means no joystick is polled at all.
  cfg.nJoysticks = std::clamp(static_cast<std::int32_t>(Le32(bytes, 100)), 0, kPadJoysticks);
  cfg.bUse = static_cast<std::int32_t>(Le32(bytes, 104));
  out = cfg;
  return true;
}

KEYCONFIG LoadKeyConfig() {
  KEYCONFIG cfg;
  auto path = ResolveGamePath("user_data\\KeyConfig.dat");
  if (!path) return cfg;
  std::string bytes;
  if (!ReadWholeFile(*path, FileKind::PlayerFile, bytes)) return cfg;
  // Bytes past the layout are never read, so cutting them only keeps the copy small. A short file
  // makes ParseKeyConfig return false and leaves the defaults in cfg.
  if (bytes.size() > KEYCONFIG::kFileSize) bytes.resize(KEYCONFIG::kFileSize);
  ParseKeyConfig(bytes, cfg);
  return cfg;
}
