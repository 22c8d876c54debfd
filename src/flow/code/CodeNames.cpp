/*
 * Looks names of the code language up in constant tables. Object prefixes map to CodeObject
 * values, and a status name's position in its table is its enum value, so the same table also
 * gives that status's clamp range. Operators are single characters, and decimal constants are read
 * with saturation instead of overflow.
 */
#include "flow/code/CodeNames.hpp"

#include <array>
#include <utility>

namespace {

template <class T>
struct Named {
  std::string_view name;
  T value;
};

// Both "tg" and "tg1" name the first target. A lookup compares whole names exactly, so "tg5" finds
// nothing.
constexpr std::array<Named<CodeObject>, 8> kObjects{{
    {"my", CodeObject::My},
    {"tg", CodeObject::Target1},
    {"tg1", CodeObject::Target1},
    {"tg2", CodeObject::Target2},
    {"tg3", CodeObject::Target3},
    {"tg4", CodeObject::Target4},
    {"pl", CodeObject::Hero},
    {"sys", CodeObject::System},
}};

// A status name and the range an assignment clamps it to.
struct RangeRow {
  std::string_view name;
  StatRange range;
};
// In the order of CharaStat.
constexpr std::array<RangeRow, 22> kCharaStats{{
    {"v1", {kCodeVarMin, kCodeVarMax}},
    {"v2", {kCodeVarMin, kCodeVarMax}},
    {"v3", {kCodeVarMin, kCodeVarMax}},
    {"v4", {kCodeVarMin, kCodeVarMax}},
    {"v5", {kCodeVarMin, kCodeVarMax}},
    {"v6", {kCodeVarMin, kCodeVarMax}},
    {"v7", {kCodeVarMin, kCodeVarMax}},
    {"v8", {kCodeVarMin, kCodeVarMax}},
    {"hp", {0, 0}},
    {"sp", {0, 0}},
    {"mhp", {1, 999999}},
    {"msp", {1, 999999}},
    {"cid", {0, 99}},
    {"z", {0, 7}},
    {"mark", {0, 119}},
    {"sight", {0, 40}},
    {"power", {-999999, 999999}},
    {"imp", {-20, 20}},
    {"def", {0, 999999}},
    {"impd", {0, 20}},
    {"stop", {0, 200}},
    {"getsc", {-999999, 999999}},
}};

// In the order of SystemStat.
constexpr std::array<RangeRow, 5> kSystemStats{{
    {"time", {0, 999}},
    {"scrlx", {-480, 480}},
    {"scrly", {-480, 480}},
    {"score", {0, 999999}},
    {"life", {0, 99}},
}};

// Returns the matching row's index cast to the enum, so a row out of place would name the wrong
// status and give it the wrong range. The first match wins.
template <class T, std::size_t N>
std::optional<T> IndexNamed(const std::array<RangeRow, N>& rows, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].name == name) return static_cast<T>(i);
  return std::nullopt;
}

}  // namespace

std::optional<CodeObject> CodeObjectNamed(std::string_view name) {
  for (const auto& row : kObjects)
    if (row.name == name) return row.value;
  return std::nullopt;
}

std::optional<CharaStat> CharaStatNamed(std::string_view name) { return IndexNamed<CharaStat>(kCharaStats, name); }
std::optional<SystemStat> SystemStatNamed(std::string_view name) { return IndexNamed<SystemStat>(kSystemStats, name); }
StatRange RangeOf(CharaStat stat) { return kCharaStats[static_cast<std::size_t>(stat)].range; }
StatRange RangeOf(SystemStat stat) { return kSystemStats[static_cast<std::size_t>(stat)].range; }

char CodeOperator(std::string_view token) {
  // Only one-character tokens are operators; "+=" or "==" yield 0.
  if (token.size() != 1) return 0;
  switch (token[0]) {
    case '=': case '+': case '-': case '*': case '/': case '%':
      return token[0];
    default:
      return 0;
  }
}

int32_t ReadCodeConstant(std::string_view text) {
  std::size_t i = 0;
  // The same characters isspace accepts in the C locale: space, and tab through carriage return.
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // The value stops growing at 2^31, one past the largest int32, so the negative side can reach
  // -2147483648 while the positive side is cut to 2147483647. For example, " -12x" reads -12,
  // "99999999999" reads 2147483647 and "-99999999999" reads -2147483648.
  constexpr int64_t kLimit = int64_t{1} << 31;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(value == kLimit ? kLimit - 1 : value);
}
