// user_data\KeyConfig.dat: 108 raw bytes without a version header: twelve
// entries (int32 source, int16 code, two bytes of padding), then the entry
// count, the number of joysticks to poll and the use-configuration flag.
#include <cstring>

#include "../Kinds.hpp"

namespace {
// Twelve 8-byte entries fill bytes 0 to 95. The three int32 values follow at 96, 100 and 104, so
// 12 × 8 + 3 × 4 = 108.
constexpr int kEntries = 12;
constexpr std::size_t kKeyConfigBytes = 108;

// Copies the bytes with memcpy, so the offset need not be aligned for T and the host's byte order
// is used. The caller must keep at + sizeof(T) within the string.
template <class T>
T Load(const std::string& b, std::size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// Writes in place and never grows the string, so `b` must already span the offset; Build sizes it
// to 108 first.
template <class T>
void Store(std::string& b, std::size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

// Any size other than 108 is refused before reading, which keeps every offset below in range. For
// example, entry 3 starts at 24, its code is at 28 and its padding at 30.
json Dump(const std::string& bytes, const std::string& file, const DumpMode&) {
  if (bytes.size() != kKeyConfigBytes)
    throw DataError(file + ": " + std::to_string(bytes.size()) + " bytes, a key configuration has " +
                    std::to_string(kKeyConfigBytes));
  json j;
  j["kind"] = "KeyConfig";
  json entries = json::array();
  for (int i = 0; i < kEntries; ++i) {
    std::size_t at = static_cast<std::size_t>(i) * 8;
    entries.push_back({{"source", Load<std::int32_t>(bytes, at)},
                       {"code", Load<std::int16_t>(bytes, at + 4)},
                       {"padding", Load<std::uint16_t>(bytes, at + 6)}});
  }
  j["entries"] = entries;
  j["count"] = Load<std::int32_t>(bytes, 96);
  j["joysticks"] = Load<std::int32_t>(bytes, 100);
  j["use"] = Load<std::int32_t>(bytes, 104);
  return j;
}

// Starts from 108 zero bytes. Exactly twelve entries are required, and "padding" may be left out
// (written as 0), while the other members go through Member.
std::string Build(const json& j) {
  std::string b(kKeyConfigBytes, '\0');
  const json& entries = Member(j, "entries", "file");
  if (!entries.is_array() || entries.size() != kEntries) throw DataError("entries: twelve entries are expected");
  for (int i = 0; i < kEntries; ++i) {
    const json& e = entries[static_cast<std::size_t>(i)];
    std::string where = "entries[" + std::to_string(i) + "]";
    std::size_t at = static_cast<std::size_t>(i) * 8;
    Store(b, at, Member(e, "source", where).get<std::int32_t>());
    Store(b, at + 4, Member(e, "code", where).get<std::int16_t>());
    Store(b, at + 6, e.value("padding", std::uint16_t{0}));
  }
  Store(b, 96, Member(j, "count", "file").get<std::int32_t>());
  Store(b, 100, Member(j, "joysticks", "file").get<std::int32_t>());
  Store(b, 104, Member(j, "use", "file").get<std::int32_t>());
  return b;
}

// The name is compared with the lower-case spelling, as the other kinds' name tests are.
const bool registered = RegisterKind({"KeyConfig", [](const std::string& n) { return n == "keyconfig.dat"; }, Dump, Build});
}  // namespace
