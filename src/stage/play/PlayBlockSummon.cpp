// Blocks placed and erased by the block summon command, with the overlap
// test that gives characters their grace and may undo the placing.
#include <algorithm>

#include "data/SystemData.hpp"
#include "stage/CommonPalette.hpp"
#include "stage/play/Play.hpp"

namespace {
// Every placing keeps its block record; a play takes this many.
constexpr std::size_t kMaxSummonedBlocks = 100000;
}  // namespace

const cStageBlock* cPlay::PaletteBlock(int kind, int index) const {
  const std::vector<cStageBlock>& list = kind == kPaletteCommon ? CommonPalette().blocks : stage_.blockPalette;
  if ((kind != kPaletteCommon && kind != kPaletteStage) || index < 0 || index >= static_cast<int>(list.size()))
    return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

void cPlay::SummonBlock(const cStageBlock& tpl, const BlockSummon& how, double x, double y, std::vector<int>& changed) {
  const int column = static_cast<int>(x + 16.5) / 32, row = static_cast<int>(y + 16.5) / 32;
  if (x + 16.5 < 0 || y + 16.5 < 0 || column >= map_.Columns() || row >= map_.Rows()) return;
  const int index = map_.IndexOf(column, row);
  if (how.nMode == 2 && std::find(changed.begin(), changed.end(), index) != changed.end()) return;
  StageCell& cell = map_.Cell(index);
  // A guarded cell keeps its block while it shows a picture and appears; the
  // project may make the guard alone enough.
  if (const cStageBlock* old = BlockAt(index);
      old && old->bSummonGuard &&
      (sys_.Option(kOptBlockSummonGuardAlone) != 0 ||
       (old->nPicture != 0 &&
        (!cell.bHasConds || (old->bCondLatch && cell.bCondHeld) || CondsHold(old->conds, old->nCondMode)))))
    return;
  const StageCell before = cell;
  const bool erase = how.nMode == 1 || (how.nMode == 2 && cell.nBlock >= 0);
  if (erase) {
    cell = StageCell{};
    if (how.nMode == 2) changed.push_back(index);
    return;
  }
  if (blocks_.size() >= stage_.blocks.size() + kMaxSummonedBlocks) {
    if (!bCapReported_) services_.Report("summoned blocks at their limit: a summon places nothing");
    bCapReported_ = true;
    return;
  }
  cStageBlock placed = tpl;
  placed.x = static_cast<std::int16_t>(column - kMapMarginBlocks);
  placed.y = static_cast<std::int16_t>(row - kMapMarginBlocks);
  blocks_.push_back(placed);
  map_.Place(placed, static_cast<int>(blocks_.size()) - 1);
  // The characters the new cell overlaps get their grace; one that must
  // not be covered undoes the placing.
  const PlayRect square{column * 32.0, row * 32.0, column * 32.0 + 31.9, row * 32.0 + 31.9};
  auto counts = [&](const cChara& c) { return HitKind(index, c.Force()) != kHitNone && square.Overlaps(c.Body()); };
  bool undo = false;
  if (hero_ && !hero_->bDying && counts(*hero_)) {
    hero_->nGrace = 2;
    undo = how.bAvoidHero;
  }
  for (std::size_t i = 0; i < charas_.size() && !undo; ++i) {
    cChara& c = *charas_[i];
    if (!c.bPresent || c.bDying || c.bRemoved || !counts(c)) continue;
    c.nGrace = 2;
    undo = how.bAvoidChara;
  }
  if (undo) {
    cell = before;
    blocks_.pop_back();
    return;
  }
  if (how.nMode == 2) changed.push_back(index);
}
