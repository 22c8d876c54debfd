#include "shell/core/Text.hpp"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {
// iconv descriptors are not thread-safe; one pair per thread.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

// Bytes to step over after an input character that does not convert.
size_t SkipOneByte(const char*) { return 1; }
size_t SkipUtf8Char(const char* p) {
  unsigned char c = static_cast<unsigned char>(*p);
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

// Converts in one pass; on input that does not convert, appends the
// replacement and steps over one input character.
std::string Convert(Converter& c, const std::string& in, const std::string& replacement, size_t (*skip)(const char*)) {
  std::string out;
  if (c.cd == reinterpret_cast<iconv_t>(-1)) return in;
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[256];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(c.cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += replacement;
      size_t n = skip(src) < srcLeft ? skip(src) : srcLeft;
      src += n;
      srcLeft -= n;
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}
}  // namespace

std::string SjisToUtf8(const std::string& sjis) {
  thread_local Converter c("UTF-8", "CP932");
  return Convert(c, sjis, "\xEF\xBF\xBD", SkipOneByte);
}

std::string Utf8ToSjis(const std::string& utf8) {
  thread_local Converter c("CP932", "UTF-8");
  return Convert(c, utf8, "?", SkipUtf8Char);
}
