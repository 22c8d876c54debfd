/*
 * Draws the map blocks of one drawing layer over a fixed grid of cells that starts at the camera's
 * cell. ShownBlock filters each cell by the map bounds, its block's picture, layer, off switch and
 * appearance conditions. DrawMapLayer then shifts the whole grid by the camera's offset inside a
 * cell.
 */
#include "stage/draw/MapDraw.hpp"

#include <cmath>

#include "stage/draw/PictureSheet.hpp"
#include "stage/play/Play.hpp"

namespace {
// 21 x 16 cells of 32 dots is 672 x 512, one column and one row more than 640 x 480. A view that
// starts mid-cell still has its right and bottom edges covered.
constexpr int kColumns = 21, kRows = 16, kCell = 32;

// The block drawn in a cell, or null.
const cStageBlock* ShownBlock(const cPlay& play, int column, int row, int layer) {
  const PlayMap& map = play.Map();
  // Cells past the map's edges draw nothing, leaving the background visible there.
  if (column < 0 || row < 0 || column >= map.Columns() || row >= map.Rows()) return nullptr;
  const int index = map.IndexOf(column, row);
  const cStageBlock* b = play.BlockAt(index);
  if (!b || b->nPicture == 0 || b->nLayer != layer || b->bNotDrawn != 0) return nullptr;
  const StageCell& cell = map.Cell(index);
  // A conditional cell shows when its block latches and the latch is held, or else when its
  // conditions hold now.
  if (cell.bHasConds && !(b->bCondLatch && cell.bCondHeld) && !play.CondsHold(b->conds, b->nCondMode)) return nullptr;
  return b;
}
}  // namespace

void DrawMapLayer(DDSURFACEDATA* dst, const cPlay& play, int layer) {
  const int cx = static_cast<int>(std::floor(play.camX.pos)), cy = static_cast<int>(std::floor(play.camY.pos));
  // For example, cx 100 gives col0 3 and dx 4, so the first column is drawn at x -4.
  const int col0 = cx / kCell, row0 = cy / kCell;
  const int dx = cx % kCell, dy = cy % kCell;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const cStageBlock* b = ShownBlock(play, col0 + c, row0 + r, layer);
      if (!b) continue;
      const int x = c * kCell - dx, y = r * kCell - dy;
      DrawPicture(dst, PictureAt(b->nPictureSource, b->nPicture, b->nPictureAnim, false), x, y, kCell, kCell);
      // The overlay tile always comes from the block sheet, cell 0, at the same place.
      if (b->bOverlay == 1) DrawPicture(dst, PictureAt(kSourceBlock, b->nOverlayTile, 0, false), x, y, kCell, kCell);
    }
  }
}
