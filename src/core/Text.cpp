#include "core/Text.hpp"

#include <mutex>
#include <vector>

#include "platform/Charset.hpp"

namespace {
using platform::CharsetConverter;

// Bytes to step over after an input character that does not convert.
size_t SkipOneByte(const char*) { return 1; }
size_t SkipUtf8Char(const char* p) {
  unsigned char c = static_cast<unsigned char>(*p);
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

// Converts in one pass; on input that does not convert, appends the
// replacement and steps over one input character.
std::string Convert(CharsetConverter& c, const std::string& in, const std::string& replacement,
                    size_t (*skip)(const char*)) {
  std::string out;
  if (!c.Ok()) return in;
  c.Reset();
  const char* src = in.data();
  size_t srcLeft = in.size();
  char buf[256];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    bool ok = c.Convert(src, srcLeft, dst, dstLeft);
    out.append(buf, dst - buf);
    if (!ok) {
      out += replacement;
      size_t n = skip(src) < srcLeft ? skip(src) : srcLeft;
      src += n;
      srcLeft -= n;
      c.Reset();
    }
  }
  return out;
}
}  // namespace

std::string SjisToUtf8(const std::string& sjis) {
  // Converters are not thread-safe: one per thread.
  thread_local CharsetConverter c("UTF-8", "CP932");
  return Convert(c, sjis, "\xEF\xBF\xBD", SkipOneByte);
}

std::string Utf8ToSjis(const std::string& utf8) {
  thread_local CharsetConverter c("CP932", "UTF-8");
  return Convert(c, utf8, "?", SkipUtf8Char);
}

namespace {
// Unicode of every double-byte code (lead 0x81..0xFC, trail 0x40..0xFC),
// built once through the converter; 0 where code page 932 defines no character.
class DoubleByteTable {
 public:
  DoubleByteTable() : codes_(kLeads * kTrails, 0) {
    CharsetConverter cd("UTF-32LE", "CP932");
    if (!cd.Ok()) return;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsSjisLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsSjisTrail(static_cast<unsigned char>(trail))) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char32_t out = 0;
        const char* src = in;
        char* dst = reinterpret_cast<char*>(&out);
        size_t srcLeft = 2, dstLeft = sizeof out;
        cd.Reset();
        if (cd.Convert(src, srcLeft, dst, dstLeft) && srcLeft == 0 && dstLeft == 0)
          codes_[(lead - 0x81) * kTrails + (trail - 0x40)] = out;
      }
    }
  }
  char32_t Get(unsigned char lead, unsigned char trail) const {
    return codes_[(lead - 0x81) * kTrails + (trail - 0x40)];
  }

 private:
  static constexpr int kLeads = 0xFC - 0x81 + 1;
  static constexpr int kTrails = 0xFC - 0x40 + 1;
  std::vector<char32_t> codes_;
};

const DoubleByteTable& DoubleBytes() {
  static const DoubleByteTable table;  // thread-safe initialisation
  return table;
}
}  // namespace

SjisChar DecodeSjisChar(const char* p, std::size_t left) {
  constexpr char32_t kReplacement = 0xFFFD;
  auto c = static_cast<unsigned char>(p[0]);
  if (c < 0x80) return {c, 1, true};
  if (c >= 0xA1 && c <= 0xDF) return {static_cast<char32_t>(0xFF61 + (c - 0xA1)), 1, true};
  if (IsSjisLead(c) && left >= 2 && IsSjisTrail(static_cast<unsigned char>(p[1]))) {
    char32_t code = DoubleBytes().Get(c, static_cast<unsigned char>(p[1]));
    // Valid bytes without a character (unassigned rows, the user area)
    // still form one two-byte character.
    if (code == 0 || (code >= 0xE000 && code <= 0xF8FF)) return {kReplacement, 2, false};
    return {code, 2, true};
  }
  // 0x80, 0xA0, 0xFD..0xFF and lead bytes without a trail byte.
  return {kReplacement, 1, false};
}

std::string BytesToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::optional<std::string> HexToBytes(const std::string& hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

int LabelLength(const std::string& sjis) {
  int n = 0;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto c = static_cast<unsigned char>(sjis[i]);
    if (c == '\n' || c == '\r') continue;
    if (IsSjisLead(c)) ++i;
    ++n;
  }
  return n;
}
