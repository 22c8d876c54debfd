#pragma once
// The display names of the flow subsystem's values: triggers, condition kinds,
// comparisons and key-step marks. Used by logs and the data tool's JSON.
#include <array>
#include <string_view>

constexpr int kTriggerCount = 23;
constexpr int kCondKindCount = 8;
constexpr int kCompareOpCount = 8;
constexpr int kKeyMarkCount = 3;

extern const std::array<std::string_view, kTriggerCount> kTriggerNames;
extern const std::array<std::string_view, kCondKindCount> kCondKindNames;
extern const std::array<std::string_view, kCompareOpCount> kCompareOpNames;
// Key-slot marks of a key step: 0 not used, 1 pressed, 2 released.
extern const std::array<std::string_view, kKeyMarkCount> kKeyMarkNames;

// The name of value v in a table, or "" when v is outside it.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& table, int v) {
  return v >= 0 && v < static_cast<int>(N) ? table[static_cast<std::size_t>(v)] : std::string_view{};
}
// The value with that name, or -1.
template <std::size_t N>
int ValueOf(const std::array<std::string_view, N>& table, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == name) return static_cast<int>(i);
  return -1;
}
