#pragma once
// Palette references that name no entry are reset to kind 0, index 0.
#include <vector>

#include "stage/StageRecords.hpp"

// Entry counts of one palette's block, character and item lists; -1 when the
// palette is not known to the reader (its references are left alone).
struct PaletteListSizes {
  int blocks = -1;
  int charas = -1;
  int items = -1;
};

struct PaletteSizes {
  PaletteListSizes common;
  PaletteListSizes stage;
};

template <class T>
int Size(const std::vector<T>& v) {
  return static_cast<int>(v.size());
}

// Resets ref when its kind is unknown or its index is outside the named list.
void RepairRef(PaletteRef& ref, int commonSize, int stageSize);
void RepairPaletteRefs(std::vector<cStageBlock>& blocks, std::vector<cStageChara>& charas,
                       std::vector<cStageItem>& items, const PaletteSizes& sizes);
