#pragma once
// The cursor of the menu scenes: a stack of cursor records whose top record
// is the current cursor. A sub-menu pushes a record and pops it on its way
// back, so the menu below keeps its own place.
#include <cstdint>
#include <vector>

struct CursorRecord {
  int column = 0, row = 0;
  int x = 0, y = 0;
};

class MenuCursor {
 public:
  enum class PopMode { kClearBelow, kKeepBelow, kGiveValues };

  MenuCursor() { Reset(); }
  // One zeroed record.
  void Reset();
  // Starts a sub-menu on a zeroed record or on a copy of the current one.
  void Push(bool copy);
  // Returns from a sub-menu; the record below is cleared, kept, or given the
  // popped values. The last record is never popped.
  void Pop(PopMode mode);
  CursorRecord& Top() { return stack_.back(); }
  const CursorRecord& Top() const { return stack_.back(); }
  // The record under the top one (the top itself when there is none).
  const CursorRecord& Below() const { return stack_.size() > 1 ? stack_[stack_.size() - 2] : stack_.back(); }
  int Depth() const { return static_cast<int>(stack_.size()); }

  // Moves the top record one step on a grid by direction bits (left 1,
  // right 2, up 4, down 8), wrapping columns and rows; then x = x0 + dx x
  // column, y = y0 + dy x row. Each step plays the cursor sound. True when the
  // cursor moved.
  bool Move(std::uint16_t dir, int x0, int y0, int dx, int dy, int columns, int rows);

 private:
  std::vector<CursorRecord> stack_;
};

// The one cursor all menu scenes share.
MenuCursor& Cursor();
