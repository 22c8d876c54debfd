/*
 * Derives the body's right and bottom edges from its top-left and size, then places box A, box B
 * and the item box by their own offsets within the drawn cell.
 */
#include "stage/play/PlayChara.hpp"

namespace {

PlayRect BoxAt(double cellLeft, double cellTop, const BoxShape& s) {
  double l = cellLeft + s.dx, t = cellTop + s.dy;
  return {l, t, l + s.w - 1, t + s.h - 1};
}

}  // namespace

void cChara::UpdateRects() {
  right = left + bodyShape.w - 1;
  bottom = top + bodyShape.h - 1;
  double cellLeft = left - bodyShape.dx, cellTop = top - bodyShape.dy;
  boxA = BoxAt(cellLeft, cellTop, boxAShape);
  boxB = BoxAt(cellLeft, cellTop, boxBShape);
  itemBox = BoxAt(cellLeft, cellTop, itemShape);
}
