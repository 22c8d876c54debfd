#include "stage/play/PlayMap.hpp"

#include <algorithm>
#include <new>

#include "stage/StageBudget.hpp"
#include "stage/play/PlayCamera.hpp"

static_assert(sizeof(StageCell) == kCellBytes, "the stage budget counts cells at their size");

bool PlayMap::Build(int mapWidth, int mapHeight, double boundX, double boundY) {
  // A stage read from a file is refused past the budget before it gets here;
  // any other map that large is refused as memory that cannot be had.
  if (PlayMapCells(mapWidth, mapHeight) * kCellBytes > kStagePlayBudget) {
    cells_.clear();
    return false;
  }
  columns_ = std::max(0, mapWidth) + 2 * kMapMarginBlocks;
  rows_ = std::max(0, mapHeight) + 2 * kMapMarginBlocks;
  pitch_ = 1;
  shift_ = 0;
  while (pitch_ <= columns_ - 1) {
    pitch_ <<= 1;
    ++shift_;
  }
  // Probes never leave the array, whatever bounds the stage names.
  boundX_ = std::clamp(boundX, 32.0, static_cast<double>(columns_) * 32.0);
  boundY_ = std::clamp(boundY, 32.0, static_cast<double>(rows_) * 32.0);
  try {
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(pitch_), StageCell{});
  } catch (const std::bad_alloc&) {
    cells_.clear();
    return false;
  }
  return true;
}

void PlayMap::Place(const cStageBlock& b, int index) {
  int column = b.x + kMapMarginBlocks, row = b.y + kMapMarginBlocks;
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  StageCell& c = Cell(IndexOf(column, row));
  c.nBlock = index;
  c.nHitKind = b.nHitKind;
  c.nPassSide = static_cast<std::int8_t>(b.nPassSide);
  c.bHasConds = b.conds.empty() ? 0 : 1;
  c.bCondHeld = 0;
}

int PlayMap::IndexAt(double x, double y) const {
  x = std::clamp(x, 0.0, boundX_ - 1.0);
  y = std::clamp(y, 0.0, boundY_ - 1.0);
  return IndexOf(static_cast<int>(x) / 32, static_cast<int>(y) / 32);
}
