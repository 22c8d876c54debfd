#pragma once
// The names of the code language: objects, character and system statuses with
// the ranges an assignment clamps to, operators, and reading a decimal constant.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "flow/code/CodeValues.hpp"

inline constexpr int32_t kCodeVarMin = -999999;
inline constexpr int32_t kCodeVarMax = 999999;

struct StatRange {
  int32_t lo;
  int32_t hi;  // for HP and SP the character's maximum instead
};

std::optional<CodeObject> CodeObjectNamed(std::string_view name);
std::optional<CharaStat> CharaStatNamed(std::string_view name);
std::optional<SystemStat> SystemStatNamed(std::string_view name);
StatRange RangeOf(CharaStat stat);
StatRange RangeOf(SystemStat stat);
// The operator a token is ("=", "+", "-", "*", "/", "%"), or 0.
char CodeOperator(std::string_view token);

// Leading white space skipped, an optional sign, then digits up to the first
// other character; no digits read as 0, values beyond 32 bits saturate.
int32_t ReadCodeConstant(std::string_view text);

// value within lo..hi; lo wins when hi < lo (a character whose maximum HP is
// below 0 gets HP 0).
constexpr int32_t ClampCode(int32_t value, int32_t lo, int32_t hi) { return std::max(lo, std::min(value, hi)); }
