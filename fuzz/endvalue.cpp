// The end-value check of stage files from arbitrary bytes: a file of version
// 174 or later passes only when its last four bytes are the end value; an
// older or shorter file passes (its read decides).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzFolder.hpp"
#include "stage/StageLoad.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzfolder::Put("data/stg4/fuzz.stg4_000", reinterpret_cast<const char*>(data), size);
  const bool ok = StageEndValueOk(path);
  std::int32_t version = 0, end = 0;
  if (size >= 4) std::memcpy(&version, data, 4);
  if (size >= 8) std::memcpy(&end, data + size - 4, 4);
  const bool expected = size < 4 || version < 174 || (size >= 8 && end == END_MARKER);
  if (ok != expected) std::abort();
  return 0;
}
