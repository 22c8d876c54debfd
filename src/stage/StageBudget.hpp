#pragma once
// What a stage may cost in play. A stage file names its map size and its
// object counts in a few bytes each; a stage whose play would take more than
// the budget is refused as damaged before anything of that size is made.
// Every stage an author can really build fits with room to spare: a map of
// 4000 x 4000 blocks, or 32000 x 230; hundreds of thousands of placed blocks;
// tens of thousands of characters and items.
#include <cstdint>
#include <string>

class cStage;

// The memory the play of a stage may take for its map and objects.
constexpr std::uint64_t kStagePlayBudget = std::uint64_t{192} << 20;

// What one object costs in play, in bytes, counting every copy the game keeps
// of it (the stage read, the kept copy for retries, the play's own objects).
constexpr std::uint64_t kCellBytes = 8;
constexpr std::uint64_t kPlacedBlockBytes = 320;
constexpr std::uint64_t kCharacterBytes = 2560;
constexpr std::uint64_t kPlacedItemBytes = 1024;

// Cells of the play map of a map of w x h blocks: (h + 20) rows of the
// smallest power of two above w + 19 cells.
std::uint64_t PlayMapCells(std::int64_t width, std::int64_t height);

// With the stage reader (which refuses a stage past the budget): the bytes
// the play of the stage would take by the measures above
// (characters counted with their clones).
std::uint64_t StagePlayBytes(const cStage& stage);

// Empty when the stage fits the budget; otherwise what is over it, for the
// report.
std::string StageOverBudget(const cStage& stage);
