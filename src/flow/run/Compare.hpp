#pragma once
// The comparisons of conditions, and the rounding of percentages.
#include <cstdint>

// CompareOp: 0 =, 1 !=, 2 >=, 3 <=, 4 >, 5 <, 6 multiple of R (R = 0 counts
// as one), 7 not a multiple of R; the absolute value of L is tested. Any
// other op is false.
bool CompareValues(int op, std::int64_t l, std::int64_t r);

// round(base x percent / 100), halves away from zero.
std::int64_t RoundPercent(std::int64_t base, std::int64_t percent);
