#pragma once
// Lists to JSON arrays, shared by the data tool and the stage JSON.
#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

// Integers as JSON numbers, from a std::vector or a SmallBytes.
template <class V>
nlohmann::ordered_json ArrayToJson(const V& v) {
  static_assert(std::is_integral_v<typename V::value_type>);
  nlohmann::ordered_json a = nlohmann::ordered_json::array();
  for (const auto& x : v) a.push_back(static_cast<long long>(x));
  return a;
}

// Records, each through its own conversion.
template <class R, class F>
nlohmann::ordered_json ListToJson(std::vector<R>& list, F toJson) {
  nlohmann::ordered_json a = nlohmann::ordered_json::array();
  for (auto& r : list) a.push_back(toJson(r));
  return a;
}
