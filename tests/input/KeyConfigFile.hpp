#pragma once
// The bytes of a key configuration file, for the tests that write one.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace keytest {

inline void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A file: entries given as (source, code), padded with two junk bytes each.
inline std::string KeyFile(const std::vector<std::pair<std::int32_t, std::uint16_t>>& entries, std::int32_t count,
                           std::int32_t joysticks, std::int32_t use) {
  std::string b;
  for (auto [source, code] : entries) {
    Put32(b, static_cast<std::uint32_t>(source));
    b += static_cast<char>(code & 0xFF);
    b += static_cast<char>(code >> 8);
    b += "\xCC\xCC";
  }
  Put32(b, static_cast<std::uint32_t>(count));
  Put32(b, static_cast<std::uint32_t>(joysticks));
  Put32(b, static_cast<std::uint32_t>(use));
  return b;
}

}  // namespace keytest
