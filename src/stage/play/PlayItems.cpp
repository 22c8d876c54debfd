// Items in play: placed, summoned and carried items, their appearance, life
// and removal, the hero's pick-up, and what giving an item does; and the
// characters that commands summon from a palette.
#include <algorithm>

#include "core/Log.hpp"
#include "stage/CommonPalette.hpp"
#include "stage/play/Play.hpp"

namespace {

// The play takes at most this many items, and summons characters only while
// it holds fewer than this many (reported once).
constexpr std::size_t kMaxItems = 2000;
// Counted against every character in play, not only summoned ones. The reported flag is shared
// with the item cap, so only the first of the two limits reached is reported.
constexpr std::size_t kMaxSummonedCharas = 2000;

// A pointer into list, or null for an index below 0 or past the end.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

}  // namespace

// The common palette or the stage palette by kind; any other kind gives null, as does an index out
// of range.
const cStageItem* cPlay::PaletteItem(int kind, int index) const {
  if (kind == kPaletteCommon) return Entry(CommonPalette().items, index);
  if (kind == kPaletteStage) return Entry(stage_.itemPalette, index);
  return nullptr;
}

const cStageChara* cPlay::PaletteChara(int kind, int index) const {
  if (kind == kPaletteCommon) return Entry(CommonPalette().charas, index);
  if (kind == kPaletteStage) return Entry(stage_.charaPalette, index);
  return nullptr;
}

// Returns null without adding when the cap is reached; ids count up from 0 since PlaceItems. The
// box is the stage's item box centred in a 32-dot cell and scaled by the size factor. With a 20 by
// 24 box and k = 2, left is cellLeft + 6 * 2 = cellLeft + 12 and right is left + 39. The half gap
// is divided before scaling, so an odd gap loses a dot.
cItem* cPlay::AddItem(const cStageItem& rec, double cellLeft, double cellTop, int life) {
  if (items_.size() >= kMaxItems) {
    if (!bCapReported_) services_.Report("items at their limit: a summon makes nothing");
    bCapReported_ = true;
    return nullptr;
  }
  auto it = std::make_unique<cItem>();
  it->nId = nextItemId_++;
  it->rec = rec;
  it->nSizeFactor = std::clamp<int>(rec.nSize, 1, 10);
  it->cellLeft = cellLeft;
  it->cellTop = cellTop;
  const int k = it->nSizeFactor;
  const int w = stage_.s.nItemBox[0], h = stage_.s.nItemBox[1];
  it->box.left = cellLeft + (32 - w) / 2 * k;
  it->box.top = cellTop + (32 - h) / 2 * k;
  it->box.right = it->box.left + w * k - 1;
  it->box.bottom = it->box.top + h * k - 1;
  it->nLife = life;
  items_.push_back(std::move(it));
  return items_.back().get();
}

void cPlay::PlaceItems() {
  items_.clear();
  touchedItems_.clear();
  nextItemId_ = 0;
  itemCell_ = -1;
  // Items named by some character's nCarriedItem are not placed; an index out of range marks
  // nothing.
  std::vector<bool> carried(stage_.items.size(), false);
  for (const auto& c : charas_)
    if (c->rec.nCarriedItem >= 0 && c->rec.nCarriedItem < static_cast<int>(carried.size()))
      carried[static_cast<std::size_t>(c->rec.nCarriedItem)] = true;
  for (std::size_t i = 0; i < stage_.items.size(); ++i) {
    if (carried[i]) continue;
    const cStageItem& rec = stage_.items[i];
    // Stage positions are in blocks; the margin is added before turning them into dots.
    AddItem(rec, (rec.x + kMapMarginBlocks) * 32.0, (rec.y + kMapMarginBlocks) * 32.0, kEndlessLife);
  }
}

// Runs each sub-step. A latched item stays present once its conditions have held; the latch is set
// only when the item has conditions. Visibility tests the whole scaled cell, not the smaller
// pick-up box.
void cPlay::ItemAppearance() {
  for (auto& p : items_) {
    cItem& it = *p;
    const bool present = (it.rec.bCondLatch && it.bCondHeld) || CondsHold(it.rec.conds, it.rec.nCondMode);
    if (present && !it.rec.conds.empty()) it.bCondHeld = true;
    it.bPresent = present && !it.bRemoved;
    const double size = 32.0 * it.nSizeFactor;
    it.bVisible = it.bPresent && OnScreen({it.cellLeft, it.cellTop, it.cellLeft + size - 1, it.cellTop + size - 1});
  }
  // Shots are always present, and visible when their box is on screen.
  for (auto& sh : shots_) {
    sh->bPresent = true;
    sh->bVisible = OnScreen(sh->Box());
  }
}

void cPlay::EraseRemovedItems() {
  std::erase_if(items_, [](const std::unique_ptr<cItem>& it) { return it->bRemoved; });
}

// Each sub-step takes one from a finite life; the item goes when it falls below 0 and leaves the
// list at once.
void cPlay::CountItemLives() {
  for (auto& it : items_)
    if (it->nLife != kEndlessLife && --it->nLife < 0) it->bRemoved = true;
  EraseRemovedItems();
}

void cPlay::ApplyItemRemovalRule() {
  if (!removalRuleOn[2]) return;
  for (auto& it : items_)
    if (OutsideRule(it->box, 2)) it->bRemoved = true;
  EraseRemovedItems();
}

// Gives item to c and returns the item flow's result, which the caller reads as 1 for stage end
// and 2 for hero death. A null item or one with pick-up 2 gives nothing. The pop-up and sound come
// before the flow, and without a flow runner the result is 0. The commands of all the item's flows
// run as one list, in order.
int cPlay::GiveItem(const cStageItem* item, cChara& c) {
  if (!item || item->nPickup == 2) return 0;
  if (item->bShowOnTaker) ShowPopUp(kMsgPicturePopUp, c, item->nPictureSource, item->nPicture, item->nPictureAnim);
  if (item->nSound > 0) services_.PlaySound(item->nSound);
  if (!flows.RunItem) return 0;
  std::vector<cEdCmd> cmds;
  for (const cEdFlow& f : item->flows) cmds.insert(cmds.end(), f.cmds.begin(), f.cmds.end());
  return flows.RunItem(*this, c, cmds);
}

// Pick-up 0 items are taken away, pick-up 1 items stay and are given once per touch, and pick-up 2
// items are never taken. The item trigger fires for every overlapping item reached, including a
// pick-up 1 item already touched. The loop stops at the first non-zero result.
int cPlay::ItemPickUp() {
  cChara& h = *hero_;
  if (h.bDying) return 0;
  // Touched items the hero has left apply again when it comes back.
  std::erase_if(touchedItems_, [&](int id) {
    for (const auto& it : items_)
      if (it->nId == id) return !it->box.Overlaps(h.itemBox);
    return true;
  });
  // A taken item leaves the list in this pass, even when its effect ends
  // the stage.
  int r = 0;
  for (std::size_t i = 0; i < items_.size() && !r; ++i) {
    cItem& it = *items_[i];
    if (!it.bPresent || it.bRemoved || it.rec.nPickup == 2 || !it.box.Overlaps(h.itemBox)) continue;
    Fire(h, kTrigItem);
    if (it.rec.nPickup == 1) {
      if (std::find(touchedItems_.begin(), touchedItems_.end(), it.nId) != touchedItems_.end()) continue;
      touchedItems_.push_back(it.nId);
    }
    // The effect may summon items: the record is copied first.
    const cStageItem rec = it.rec;
    if (rec.nPickup == 0) it.bRemoved = true;
    r = GiveItem(&rec, h);
  }
  EraseRemovedItems();
  return r;
}

// Gives the item of the block the hero stands on, at most once per 60 frames while it stays on
// that cell. The cool-down is counted in sub-steps, so with 4 sub-steps it is 240. Moving to a new
// cell, jumping or falling resets it, so a new cell gives at once. Returns the item's result as
// GiveItem does.
int cPlay::StandingItem(cChara& h) {
  if (h.nItemCoolDown > 0) --h.nItemCoolDown;
  if (h.bFalling || h.bJumping) {
    h.nItemCoolDown = 0;
    itemCell_ = -1;
    return 0;
  }
  // A standing hero's bottom edge sways by less than a dot, so its cell is
  // unknown between two landings: that is not leaving the cell.
  const int cell = h.nStandCell;
  if (cell < 0) return 0;
  if (cell != itemCell_) {
    h.nItemCoolDown = 0;
    itemCell_ = cell;
  }
  const cStageBlock* b = BlockAt(cell);
  if (!b || b->item.nKind == kPaletteNone || h.nItemCoolDown > 0) return 0;
  h.nItemCoolDown = 60 * stage_.s.nSubSteps;
  return GiveItem(PaletteItem(b->item.nKind, b->item.nIndex), h);
}

// Summons clones of a computer-side palette character; other sides make nothing. A clone faces as
// the summoner does, turned round when bFlipFacing is set. Faction mode 1 copies the summoner's
// force, 2 takes the shot's faction, and the force is clamped into 0 to kForceCount - 1 either
// way. Each clone records its summoner, targets the hero and joins its force list.
void cPlay::SummonChara(cChara& summoner, const cStageChara& tpl, PaletteRef ref, double cellLeft, double cellTop,
                         const cEdShot& rec) {
  if (tpl.nSide != kSideComputer) return;
  if (charas_.size() >= kMaxSummonedCharas) {
    if (!bCapReported_) services_.Report("characters at their limit: a summon makes nothing");
    bCapReported_ = true;
    return;
  }
  cStageChara r = tpl;
  r.ref = ref;
  r.bFaceRight = static_cast<std::int8_t>(summoner.FacesRight() != (rec.bFlipFacing != 0) ? 1 : 0);
  if (rec.nSummonFaction == 1) r.nForce = static_cast<std::int8_t>(summoner.Force());
  if (rec.nSummonFaction == 2) r.nForce = rec.nFaction;
  r.nForce = static_cast<std::int8_t>(std::clamp<int>(r.nForce, 0, kForceCount - 1));
  if (rec.bSummonNoScore) r.nScore = 0;
  r.nCarriedItem = -1;
  // The point handed on is the cell's middle: 16 dots per size step, so 32 for size 2.
  const double half = 16.0 * std::clamp<int>(r.nSize, 1, 10);
  for (cChara* c : PlaceClones(r, -1, cellLeft + half, cellTop + half, false)) {
    c->nSummoner = summoner.nId;
    c->bSummonerReport = rec.bReportHit != 0;
    c->nReportFlow = rec.nReportFlowId;
    // A range limit becomes a life in sub-steps: range 5 with 2 sub-steps gives 60; a negative
    // range gives 0, gone at the next count.
    if (rec.bRangeLimit) c->nLife = std::max(0, static_cast<int>(rec.nRange)) * 6 * stage_.s.nSubSteps;
    if (hero_) SetTarget(*c, 0, hero_->nId);
    forces_[static_cast<std::size_t>(r.nForce)].push_back(c->nId);
  }
}
