#pragma once
// The play map: (map height + 20) rows of cells with a power-of-two row pitch,
// the placed blocks copied into it with a margin of 10 blocks on every side.
#include <cstdint>
#include <vector>

#include "stage/StageRecords.hpp"

constexpr int kHitNone = 0;
constexpr int kHitSolid = 1;
constexpr int kHitDeadly = 2;

// One cell: the block placed there (an index into the play's blocks, -1 for
// an empty cell), with its hit kind and pass side kept beside it for the
// probes, and whether its appearance conditions have held.
struct StageCell {
  std::int32_t nBlock = -1;
  std::int8_t nHitKind = kHitNone;
  std::int8_t nPassSide = -1;  // the pass side read as a signed byte
  std::uint8_t bHasConds = 0;
  std::uint8_t bCondHeld = 0;
};

// A probed cell and its hit kind for the character that probed it.
struct CellHit {
  int cell = 0;
  int kind = kHitNone;
};

class PlayMap {
 public:
  // Sizes in blocks of the stage map (without margins); the bounds are the
  // world dots probes are clamped below.
  bool Build(int mapWidth, int mapHeight, double boundX, double boundY);
  // Places block b (index in blocks) at its map position.
  void Place(const cStageBlock& b, int index);

  int Columns() const { return columns_; }  // map width + 20
  int Rows() const { return rows_; }        // map height + 20
  int Pitch() const { return pitch_; }
  int Shift() const { return shift_; }
  double BoundX() const { return boundX_; }
  double BoundY() const { return boundY_; }
  // The cell index of world dot (x, y), clamped into the bounds.
  int IndexAt(double x, double y) const;
  int IndexOf(int column, int row) const { return column + (row << shift_); }
  int ColumnOf(int index) const { return index & (pitch_ - 1); }
  int RowOf(int index) const { return index >> shift_; }
  StageCell& Cell(int index) { return cells_[static_cast<std::size_t>(index)]; }
  const StageCell& Cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }
  const StageCell& CellAt(int column, int row) const { return Cell(IndexOf(column, row)); }

 private:
  std::vector<StageCell> cells_;
  int columns_ = 0, rows_ = 0, pitch_ = 1, shift_ = 0;
  double boundX_ = 0.0, boundY_ = 0.0;
};
