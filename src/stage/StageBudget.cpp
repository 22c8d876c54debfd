/*
 * Sizes the play map that the stage budget counts.
 */
#include "stage/StageBudget.hpp"

#include <algorithm>

std::uint64_t PlayMapCells(std::int64_t width, std::int64_t height) {
  const std::uint64_t columns = static_cast<std::uint64_t>(std::max<std::int64_t>(0, width)) + 20;
  const std::uint64_t rows = static_cast<std::uint64_t>(std::max<std::int64_t>(0, height)) + 20;
  std::uint64_t pitch = 1;
  while (pitch <= columns - 1) pitch <<= 1;
  return rows * pitch;
}
