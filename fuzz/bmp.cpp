// The bitmap reader over arbitrary bytes: it must refuse or decode, never
// crash, read out of bounds or allocate beyond its limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/BmpFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bitmap bmp;
  std::string error;
  if (DecodeBmp(data, size, bmp, error)) {
    std::size_t count = static_cast<std::size_t>(bmp.nWidth) * bmp.nHeight;
    if (bmp.pixels.size() != count || (bmp.Paletted() && bmp.indices.size() != count)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
