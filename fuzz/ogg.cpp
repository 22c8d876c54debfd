// Ogg Vorbis music from arbitrary bytes: a stream that opens is decoded to its
// end (or its damage) twice, with a rewind between, and gives the same number
// of frames both times; a stream that does not open says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFolder.hpp"
#include "platform/OggDecoder.hpp"

namespace {
// Frames decoded up to the end or the first damage; every sample is a number.
long DecodeAll(platform::OggDecoder& ogg) {
  std::vector<float> buffer(2 * 1024);
  long total = 0;
  for (int round = 0; round < 4096; ++round) {
    const long got = ogg.Read(buffer.data(), 1024);
    if (got < 0 || got > 1024) return got < 0 ? total : (std::abort(), 0);
    if (got == 0) break;
    for (long i = 0; i < 2 * got; ++i)
      if (std::isnan(buffer[static_cast<std::size_t>(i)])) std::abort();
    total += got;
  }
  return total;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzfolder::Put("music.ogg", reinterpret_cast<const char*>(data), size);
  std::string error;
  auto ogg = platform::OggDecoder::Open(path, error);
  if (!ogg) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (ogg->Rate() <= 0) std::abort();
  const long first = DecodeAll(*ogg);
  if (!ogg->Rewind()) return 0;
  if (DecodeAll(*ogg) != first) std::abort();
  return 0;
}
