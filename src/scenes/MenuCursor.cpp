/*
 * Keeps the one cursor that all menu scenes share as a stack of records. Push and Pop bracket a
 * sub-menu, so the menu below keeps its place. Move steps the top record on a grid and works out
 * its pixel position from the new cell.
 */
#include "scenes/MenuCursor.hpp"

#include "audio/Sound.hpp"

namespace {
constexpr std::uint16_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
constexpr int kAxisHorizontal = 1, kAxisVertical = 2;
constexpr int kCursorSound = 0;

// A modulo that stays in [0, n) even when v is negative. For example, Wrap(-1, 3) is (-1 + 3) % 3
// = 2, so stepping left from column 0 of 3 lands on column 2.
int Wrap(int v, int n) { return ((v % n) + n) % n; }
}  // namespace

void MenuCursor::Reset() { stack_.assign(1, CursorRecord{}); }

void MenuCursor::Push(bool copy) { stack_.push_back(copy ? stack_.back() : CursorRecord{}); }

void MenuCursor::Pop(PopMode mode) {
  // The bottom record is never removed, so Top and Below always have a record to return.
  if (stack_.size() < 2) return;
  const CursorRecord popped = stack_.back();
  stack_.pop_back();
  if (mode == PopMode::kClearBelow) stack_.back() = CursorRecord{};
  if (mode == PopMode::kGiveValues) stack_.back() = popped;
}

bool MenuCursor::Move(std::uint16_t dir, int x0, int y0, int dx, int dy, int columns, int rows) {
  CursorRecord& c = Top();
  const CursorRecord before = c;
  if (columns > 0) {
    if (dir & kLeft) c.column = Wrap(c.column - 1, columns);
    if (dir & kRight) c.column = Wrap(c.column + 1, columns);
    // Wrapping again brings a record left over from a longer list back into range. For example,
    // row 5 in a 3-row list becomes row 2.
    c.column = Wrap(c.column, columns);
  }
  if (rows > 0) {
    if (dir & kUp) c.row = Wrap(c.row - 1, rows);
    if (dir & kDown) c.row = Wrap(c.row + 1, rows);
    c.row = Wrap(c.row, rows);
  }
  c.x = x0 + dx * c.column;
  c.y = y0 + dy * c.row;
  // The axis bits name only the dimensions that have more than one cell.
  const int axes = (columns > 1 ? kAxisHorizontal : 0) | (rows > 1 ? kAxisVertical : 0);
  DS_PlayCursor(dir, axes, kCursorSound);
  return c.column != before.column || c.row != before.row;
}

MenuCursor& Cursor() {
  static MenuCursor cursor;
  return cursor;
}
