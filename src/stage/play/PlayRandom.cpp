/*
 * Maps the generator's draws onto an inclusive range between two bounds.
 */
#include "stage/play/PlayRandom.hpp"

#include <algorithm>
#include <cstdlib>

int PlayRandom::Between(int a, int b) {
  long long span = std::llabs(static_cast<long long>(a) - b) + 1;
  return static_cast<int>(std::min(a, b) + Draw() % span);
}
