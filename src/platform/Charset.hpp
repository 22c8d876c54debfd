#pragma once
// Character set conversion (iconv) between named encodings ("CP932",
// "UTF-8", "UTF-32LE"). One converter serves one thread at a time.
#include <cstddef>

namespace platform {

class CharsetConverter {
 public:
  CharsetConverter(const char* to, const char* from);
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  // False when the system does not know one of the encodings.
  bool Ok() const;
  // Forgets any shift state before a new input.
  void Reset();
  // Converts from src into dst, advancing both. True when all of src was
  // converted or dst is full; false at input that does not convert (src
  // then points at it).
  bool Convert(const char*& src, std::size_t& srcLeft, char*& dst, std::size_t& dstLeft);

 private:
  void* cd_;
};

}  // namespace platform
