#include "data/SystemIni.hpp"

#include <cstdlib>

#include "core/FileRead.hpp"
#include "data/GamePath.hpp"

namespace {
constexpr size_t kFieldLimit = 2048;
constexpr int kLineLimit = 10000;

// Decimal value as atoi reads it: blanks, an optional sign, digits.
int ParseInt(const std::string& v) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  bool neg = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) neg = v[i++] == '-';
  long long n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    if (n > 2147483648LL) n = 2147483648LL;
  }
  n = neg ? -n : n;
  if (n > 2147483647LL) n = 2147483647LL;
  return static_cast<int>(n);
}

int* IntField(GameSettings& s, size_t pos) {
  switch (pos) {
    case 0: return &s.Direct3D;
    case 1: return &s.WindowMode;
    case 2: return &s.Bpp;
    case 3: return &s.VSync;
    case 4: return &s.D3D_FontCache;
    case 5: return &s.DD_FontCache;
    case 6: return &s.DD_VideoStretch;
    case 7: return &s.ShowFps;
    case 9: return &s.English;
    default: return nullptr;
  }
}

void Apply(GameSettings& s, const std::vector<IniKeyDef>& keys, const std::string& key, const std::string& value) {
  for (size_t pos = 0; pos < keys.size(); ++pos) {
    if (keys[pos].name != key) continue;
    if (pos == 8) {
      if (value.size() > 1 && value.size() < 260) s.FreeStage = value;
    } else if (int* field = IntField(s, pos)) {
      *field = ParseInt(value);
    }
    return;
  }
}
}  // namespace

std::vector<IniKeyDef> DefaultIniKeyDefs() {
  return {{"Direct3D", 2, ""},      {"WindowMode", 0, ""},    {"Bpp", 0, ""},
          {"VSync", 2, ""},         {"D3D_FontCache", 0, ""}, {"DD_FontCache", 1, ""},
          {"DD_VideoStretch", 0, ""}, {"ShowFps", 1, ""},     {"FreeStage", 0, ""},
          {"English", 0, ""}};
}

void SetIniDefaults(GameSettings& s, const std::vector<IniKeyDef>& keys) {
  for (size_t pos = 0; pos < keys.size() && pos < 8; ++pos) *IntField(s, pos) = keys[pos].nDefault;
  s.FreeStage = keys.size() > 8 ? keys[8].text : std::string();
  s.English = 0;
}

// Reads System.ini bytes from any source that yields one byte at a time
// (-1 at the end), so a huge file is never held in memory.
template <class Next>
bool ParseIni(Next next, GameSettings& s, const std::vector<IniKeyDef>& keys) {
  for (int line = 0; line < kLineLimit; ++line) {
    std::string key;
    int c;
    // Key: up to "=" or a line feed, blanks dropped.
    for (;;) {
      c = next();
      // A last line "Exit" without its line feed still ends the file properly.
      if (c < 0) return key == "Exit";
      if (c == '\0') return true;
      if (c == '\n' || c == '=') break;
      if (c == '\t' || c == '\r' || c == ' ') continue;
      key += static_cast<char>(c);
      if (key.size() >= kFieldLimit) return false;
    }
    if (c == '\n') {
      if (key == "Exit") return true;
      continue;
    }
    // Value: up to a blank, "/", line feed or NUL; the rest of the line is ignored.
    std::string value;
    for (;;) {
      c = next();
      if (c < 0) return false;
      if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') break;
      value += static_cast<char>(c);
      if (value.size() >= kFieldLimit) return false;
    }
    while (c != '\n') {
      c = next();
      if (c < 0) return false;
    }
    Apply(s, keys, key, value);
  }
  return true;
}

bool ParseSystemIni(const std::string& bytes, GameSettings& s, const std::vector<IniKeyDef>& keys) {
  size_t i = 0;
  return ParseIni([&]() -> int { return i < bytes.size() ? static_cast<unsigned char>(bytes[i++]) : -1; }, s, keys);
}

bool ReadSystemIni(const std::string& gamePath, GameSettings& s, const std::vector<IniKeyDef>& keys) {
  auto path = ResolveGamePath(gamePath);
  std::string bytes;
  if (!path || !ReadWholeFile(*path, FileKind::Settings, bytes)) return false;
  return ParseSystemIni(bytes, s, keys);
}
