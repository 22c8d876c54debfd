/*
 * Evaluates the condition comparison codes on 64-bit operands and rounds percentages.
 */
#include "flow/run/Compare.hpp"

#include <cstdlib>

bool CompareValues(int op, std::int64_t l, std::int64_t r) {
  switch (op) {
    case 0:
      return l == r;
    case 1:
      return l != r;
    case 2:
      return l >= r;
    case 3:
      return l <= r;
    case 4:
      return l > r;
    case 5:
      return l < r;
    case 6:
      return r == 0 || std::llabs(l) % r == 0;
    case 7:
      return r != 0 && std::llabs(l) % r != 0;
    default:
      return false;
  }
}

std::int64_t RoundPercent(std::int64_t base, std::int64_t percent) {
  std::int64_t p = base * percent;
  std::int64_t q = p / 100, rem = p % 100;
  // Division truncates toward zero, so rem carries p's sign: p = 750 gives q = 7, rem = 50, result
  // 8; p = -750 gives -8.
  if (rem >= 50) ++q;
  if (rem <= -50) --q;
  return q;
}
