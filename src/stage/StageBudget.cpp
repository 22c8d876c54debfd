#include "stage/StageBudget.hpp"

#include <algorithm>
#include <cstdio>

#include "stage/Stage.hpp"

std::uint64_t PlayMapCells(std::int64_t width, std::int64_t height) {
  const std::uint64_t columns = static_cast<std::uint64_t>(std::max<std::int64_t>(0, width)) + 20;
  const std::uint64_t rows = static_cast<std::uint64_t>(std::max<std::int64_t>(0, height)) + 20;
  std::uint64_t pitch = 1;
  while (pitch <= columns - 1) pitch <<= 1;
  return rows * pitch;
}

std::uint64_t StagePlayBytes(const cStage& stage) {
  std::uint64_t characters = 0;
  for (const cStageChara& c : stage.charas) characters += static_cast<std::uint64_t>(std::max<int>(0, c.nClones)) + 1;
  return PlayMapCells(stage.s.nMapWidth, stage.s.nMapHeight) * kCellBytes + stage.blocks.size() * kPlacedBlockBytes +
         characters * kCharacterBytes + stage.items.size() * kPlacedItemBytes;
}

std::string StageOverBudget(const cStage& stage) {
  const std::uint64_t bytes = StagePlayBytes(stage);
  if (bytes <= kStagePlayBudget) return {};
  char text[200];
  std::snprintf(text, sizeof text, "a map of %d x %d blocks and %zu blocks, %zu characters, %zu items need %llu MiB in play, more than %llu MiB",
                stage.s.nMapWidth, stage.s.nMapHeight, stage.blocks.size(), stage.charas.size(), stage.items.size(),
                static_cast<unsigned long long>(bytes >> 20), static_cast<unsigned long long>(kStagePlayBudget >> 20));
  return text;
}
