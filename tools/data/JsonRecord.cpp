/*
 * Converts a record's registered texts and numeric field blocks to and from a JSON object keyed by
 * name, with small checked readers for hex, texts and required members. Both directions call
 * RegisterFields(kDataVersion) before reading Strings() and Fields(), handling texts first and
 * fields after. Reading checks each value's type, range and array length, then refuses keys that
 * are neither a registered name nor an allowed extra. Every failure is a DataError whose message
 * starts with a dotted place such as where.key.
 */
#include "JsonRecord.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/Text.hpp"

// When HexToBytes gives nothing, the DataError names where.
std::string FromHex(const std::string& hex, const std::string& where) {
  auto bytes = HexToBytes(hex);
  if (!bytes) throw DataError(where + ": not an even run of hexadecimal digits");
  return *bytes;
}

// Uses the three-argument overload with misfits refused and puts its error text after where.
std::string TextFromJson(const json& j, const std::string& where) {
  std::string error;
  if (auto text = TextFromJson(j, SjisMisfits::kRefuse, error)) return *text;
  throw DataError(where + ": " + error);
}

// Throws when j is not an object or lacks key; the returned reference points into j, so it lives
// only as long as j.
const json& Member(const json& j, const char* key, const std::string& where) {
  if (!j.is_object() || !j.contains(key)) throw DataError(where + ": \"" + key + "\" is missing");
  return j[key];
}

namespace {
// Unnamed entries are named by their index in the whole list, so an unnamed third field becomes
// block2 even when the others have names.
std::string FieldName(const FieldDesc& f, std::size_t i) { return f.name ? f.name : "block" + std::to_string(i); }
std::string TextName(const StringRef& s, std::size_t i) { return s.name ? s.name : "text" + std::to_string(i); }

// The C++ type comes from kind and size: a Float of size 4 is float and any other Float is double.
// Integers use 1, 2 or 4 bytes, and any other size uses 64 bits. Kinds other than Float and
// Unsigned are read as signed. memcpy reads the value without needing the bytes aligned.
json ElementToJson(const FieldDesc& f, const unsigned char* p) {
  auto load = [&](auto v) {
    std::memcpy(&v, p, sizeof v);
    return json(v);
  };
  switch (f.kind) {
    case FieldKind::Float:
      return f.size == 4 ? load(float{}) : load(double{});
    case FieldKind::Unsigned:
      switch (f.size) {
        case 1: return load(std::uint8_t{});
        case 2: return load(std::uint16_t{});
        case 4: return load(std::uint32_t{});
        default: return load(std::uint64_t{});
      }
    default:
      switch (f.size) {
        case 1: return load(std::int8_t{});
        case 2: return load(std::int16_t{});
        case 4: return load(std::int32_t{});
        default: return load(std::int64_t{});
      }
  }
}

// Chooses the type exactly as ElementToJson does; floats accept any JSON number, integers only
// integral ones within the type's range.
void ElementFromJson(const FieldDesc& f, unsigned char* p, const json& j, const std::string& where) {
  auto store = [&](auto v) {
    using T = decltype(v);
    if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) throw DataError(where + ": a number is expected");
      v = j.get<T>();
    } else {
      if (!j.is_number_integer()) throw DataError(where + ": an integer is expected");
      // Bounds are widened to int64 and uint64 so one comparison serves every size; for unsigned
      // types lo is 0.
      constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
      constexpr auto hi = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
      bool fits;
      // A JSON unsigned only needs to be at most hi; a signed one must be at least lo and, if not
      // negative, at most hi. With 1 signed byte, -129 and 128 fail; with 2 unsigned bytes, -1
      // fails because lo is 0.
      if (j.is_number_unsigned()) {
        fits = j.get<std::uint64_t>() <= hi;
      } else {
        std::int64_t s = j.get<std::int64_t>();
        fits = s >= lo && (s < 0 || static_cast<std::uint64_t>(s) <= hi);
      }
      if (!fits) throw DataError(where + ": value out of range for " + std::to_string(f.size) + " bytes");
      // The cast comes after the range check, so it never cuts an integer.
      v = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(j.get<std::int64_t>());
    }
    std::memcpy(p, &v, sizeof v);
  };
  switch (f.kind) {
    case FieldKind::Float:
      return f.size == 4 ? store(float{}) : store(double{});
    case FieldKind::Unsigned:
      switch (f.size) {
        case 1: return store(std::uint8_t{});
        case 2: return store(std::uint16_t{});
        case 4: return store(std::uint32_t{});
        default: return store(std::uint64_t{});
      }
    default:
      switch (f.size) {
        case 1: return store(std::int8_t{});
        case 2: return store(std::int16_t{});
        case 4: return store(std::int32_t{});
        default: return store(std::int64_t{});
      }
  }
}
}  // namespace

// A field of count 1 becomes a single value; any other count becomes an array of count elements
// read size bytes apart.
json FieldsToJson(cRecord& r) {
  r.RegisterFields(kDataVersion);
  json j = json::object();
  const auto& strings = r.Strings();
  for (std::size_t i = 0; i < strings.size(); ++i) j[TextName(strings[i], i)] = TextToJson(*strings[i].text);
  const auto& fields = r.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDesc& f = fields[i];
    const auto* p = static_cast<const unsigned char*>(f.data);
    if (f.count == 1) {
      j[FieldName(f, i)] = ElementToJson(f, p);
    } else {
      json a = json::array();
      // The offset e * size is computed in size_t, so a large count times size does not overflow
      // int.
      for (std::int32_t e = 0; e < f.count; ++e) a.push_back(ElementToJson(f, p + static_cast<std::size_t>(e) * f.size));
      j[FieldName(f, i)] = a;
    }
  }
  return j;
}

// Refuses a non-object before touching the record; absent keys leave those texts and fields
// unchanged.
void FieldsFromJson(cRecord& r, const json& j, const std::string& where, const std::vector<std::string>& extraKeys) {
  if (!j.is_object()) throw DataError(where + ": an object is expected");
  r.RegisterFields(kDataVersion);
  std::vector<std::string> known = extraKeys;
  const auto& strings = r.Strings();
  for (std::size_t i = 0; i < strings.size(); ++i) {
    std::string key = TextName(strings[i], i);
    known.push_back(key);
    if (j.contains(key)) *strings[i].text = TextFromJson(j[key], where + "." + key);
  }
  const auto& fields = r.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDesc& f = fields[i];
    std::string key = FieldName(f, i);
    known.push_back(key);
    if (!j.contains(key)) continue;
    auto* p = static_cast<unsigned char*>(f.data);
    const json& v = j[key];
    if (f.count == 1) {
      ElementFromJson(f, p, v, where + "." + key);
    } else {
      // A block of several elements needs an array of exactly count values; with count 4, three or
      // five values throw.
      if (!v.is_array() || v.size() != static_cast<std::size_t>(f.count))
        throw DataError(where + "." + key + ": an array of " + std::to_string(f.count) + " values is expected");
      for (std::int32_t e = 0; e < f.count; ++e)
        ElementFromJson(f, p + static_cast<std::size_t>(e) * f.size, v[static_cast<std::size_t>(e)], where + "." + key);
    }
  }
  // The unknown-key check runs after the values are stored, so when it throws the record may
  // already hold the new values.
  for (const auto& item : j.items())
    if (std::find(known.begin(), known.end(), item.key()) == known.end())
      throw DataError(where + ": unknown field \"" + item.key() + "\"");
}

json TextsToJson(const std::vector<std::string>& texts) {
  json a = json::array();
  for (const auto& t : texts) a.push_back(TextToJson(t));
  return a;
}

// Each element's error names its index, as in where[2].
std::vector<std::string> TextsFromJson(const json& j, const std::string& where) {
  if (!j.is_array()) throw DataError(where + ": an array of texts is expected");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(TextFromJson(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}
