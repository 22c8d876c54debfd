// The player's settings.conf from arbitrary bytes. A text that parses gives
// settings in range, and the settings written out parse again to the same
// settings and the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/PlayerSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PlayerSettings settings;
  std::string error;
  if (!ParsePlayerSettings(text, settings, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (settings.scale < 1 || settings.scale > kMaxScale) std::abort();
  const std::string written = FormatPlayerSettings(settings);
  PlayerSettings again;
  if (!ParsePlayerSettings(written, again, error)) std::abort();
  if (FormatPlayerSettings(again) != written) std::abort();
  return 0;
}
