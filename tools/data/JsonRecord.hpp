#pragma once
// JSON for records: registered field blocks and texts by their names, texts
// shown as readable text when that is exact and as Shift_JIS bytes otherwise.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Record.hpp"
#include "core/JsonLists.hpp"
#include "core/JsonText.hpp"

using json = nlohmann::ordered_json;

// A bad JSON input or data file; the message says where.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string FromHex(const std::string& hex, const std::string& where);

// A text from the JSON of TextToJson; characters that Shift_JIS cannot hold
// are refused.
std::string TextFromJson(const json& j, const std::string& where);

// The blocks and texts a record registers for the current version.
json FieldsToJson(cRecord& r);
// Sets the record's blocks and texts from j; missing ones keep their values.
// Keys that are neither a field nor one of extraKeys are refused.
void FieldsFromJson(cRecord& r, const json& j, const std::string& where,
                    const std::vector<std::string>& extraKeys = {});

// A member of a JSON object that must be there.
const json& Member(const json& j, const char* key, const std::string& where);


template <class T>
std::vector<T> ArrayFromJson(const json& j, const std::string& where) {
  if (!j.is_array()) throw DataError(where + ": an array is expected");
  std::vector<T> v;
  for (const auto& x : j) {
    if (!x.is_number_integer()) throw DataError(where + ": an integer is expected");
    v.push_back(x.get<T>());
  }
  return v;
}

json TextsToJson(const std::vector<std::string>& texts);
std::vector<std::string> TextsFromJson(const json& j, const std::string& where);

// Lists of records with a conversion for one element each way (the way to
// JSON is ListToJson).
template <class R, class F>
std::vector<R> ListFromJson(const json& j, const std::string& where, F fromJson) {
  if (!j.is_array()) throw DataError(where + ": an array of records is expected");
  std::vector<R> list;
  for (std::size_t i = 0; i < j.size(); ++i) {
    list.emplace_back();
    fromJson(list.back(), j[i], where + "[" + std::to_string(i) + "]");
  }
  return list;
}

// Records without nested parts.
template <class R>
json PlainToJson(R& r) {
  return FieldsToJson(r);
}
template <class R>
void PlainFromJson(R& r, const json& j, const std::string& where) {
  FieldsFromJson(r, j, where);
}
