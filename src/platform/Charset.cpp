/*
 * Wraps one iconv descriptor, stored as void* so the header needs no iconv include. A failed
 * iconv_open leaves (iconv_t)-1, which Ok tests and every method checks first.
 */
#include "platform/Charset.hpp"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {
iconv_t Cd(void* p) { return static_cast<iconv_t>(p); }
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
}  // namespace

CharsetConverter::CharsetConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

CharsetConverter::~CharsetConverter() {
  if (Ok()) iconv_close(Cd(cd_));
}

bool CharsetConverter::Ok() const { return Cd(cd_) != kNone; }

void CharsetConverter::Reset() {
  if (Ok()) iconv(Cd(cd_), nullptr, nullptr, nullptr, nullptr);
}

bool CharsetConverter::Convert(const char*& src, std::size_t& srcLeft, char*& dst, std::size_t& dstLeft) {
  if (!Ok()) return false;
  char* in = const_cast<char*>(src);
  std::size_t r = iconv(Cd(cd_), &in, &srcLeft, &dst, &dstLeft);
  src = in;
  // E2BIG only means dst ran out, so the caller can drain dst and call again. Other errors leave
  // src pointing at the unconvertible input.
  return r != static_cast<std::size_t>(-1) || errno == E2BIG;
}

}  // namespace platform
