/*
 * Checks palette references against list sizes and clears those that name no entry.
 */
#include "stage/PaletteRefs.hpp"

void RepairRef(PaletteRef& ref, int commonSize, int stageSize) {
  int size = 0;
  switch (ref.nKind) {
    case kPaletteNone: return;
    case kPaletteCommon: size = commonSize; break;
    case kPaletteStage: size = stageSize; break;
    default: ref.Clear(); return;
  }
  // A negative size means the list is unknown, and the ref is kept. With a stage size of 5, index
  // 5 or -1 is cleared and index 4 is kept.
  if (size >= 0 && (ref.nIndex < 0 || ref.nIndex >= size)) ref.Clear();
}

void RepairPaletteRefs(std::vector<cStageBlock>& blocks, std::vector<cStageChara>& charas,
                       std::vector<cStageItem>& items, const PaletteSizes& sizes) {
  for (auto& b : blocks) {
    // Blocks carry two references, their template and an item, and each is checked against its own
    // list.
    RepairRef(b.ref, sizes.common.blocks, sizes.stage.blocks);
    RepairRef(b.item, sizes.common.items, sizes.stage.items);
  }
  for (auto& c : charas) RepairRef(c.ref, sizes.common.charas, sizes.stage.charas);
  for (auto& i : items) RepairRef(i.ref, sizes.common.items, sizes.stage.items);
}
