// Blend tables of 8-bit colour sets ("bmp\hbt\hbtNN.dat") from arbitrary
// bytes: a file of at least 65536 bytes is read into the table as its first
// 65536 bytes, a shorter one is refused with a reason and leaves the table as
// it was.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.hpp"
#include "render/Palette.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Short inputs are stretched to a table's size by repeating them, so that
  // both sides of the size rule are reached.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && size % 2 == 0)
    while (bytes.size() < 65536 + size % 7) bytes += bytes;
  fuzzfolder::Put("bmp/hbt/hbt00.dat", bytes.data(), bytes.size());
  static std::array<BYTE, 65536> table;
  table.fill(7);
  std::string why;
  const bool read = LoadBlendTable(BlendTableFile(0), table, why);
  if (read != (bytes.size() >= table.size())) std::abort();
  if (read && !std::equal(table.begin(), table.end(), reinterpret_cast<const BYTE*>(bytes.data()))) std::abort();
  if (!read && (why.empty() || std::any_of(table.begin(), table.end(), [](BYTE b) { return b != 7; }))) std::abort();
  return 0;
}
