// Building the play from the stage: SetStage and what it places.
#include <algorithm>
#include <cmath>

#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "stage/play/Play.hpp"

namespace {

// The play set by SetCurrentPlay; the destructor clears it when it names the play being destroyed.
const cPlay* gCurrentPlay = nullptr;

// A box of factor-1 size w x h centred in the 32 x 32 cell (or standing on its
// bottom edge), scaled by the size factor k.
BoxShape ShapeOf(int w, int h, bool bottomAligned, int k) {
  // Integer halving comes before the scaling, so an odd gap leaves its extra dot right or below: w
  // 21, k 2 gives dx (11 / 2) * 2 = 10. With w 20, h 24, k 2, centred, the result is dx 12, dy 8,
  // w 40, h 48; standing on the bottom edge, dy becomes 16.
  BoxShape s;
  s.dx = (32 - w) / 2 * k;
  s.dy = (bottomAligned ? 32 - h : (32 - h) / 2) * k;
  s.w = w * k;
  s.h = h * k;
  return s;
}

}  // namespace

const cPlay* CurrentPlay() { return gCurrentPlay; }
void SetCurrentPlay(const cPlay* play) { gCurrentPlay = play; }

// Each context pointer but kept is dereferenced here, so they must be non-null and outlive the
// play; kept is held as a pointer and may be null.
cPlay::cPlay(const PlayContext& ctx)
    : stage_(*ctx.stage),
      kept_(ctx.kept),
      db_(*ctx.db),
      sys_(*ctx.sys),
      progress_(*ctx.progress),
      services_(*ctx.services) {}

cPlay::~cPlay() {
  if (gCurrentPlay == this) gCurrentPlay = nullptr;
}

// A frame rate setting of zero or less falls back to 60.
int cPlay::FrameRate() const { return stage_.s.nFps > 0 ? stage_.s.nFps : 60; }

int cPlay::Lives() const { return progress_.lives; }
int cPlay::TotalScore() const { return progress_.nTotalScore; }

void cPlay::AddScore(int amount) {
  // The sum is taken in long long so a large amount cannot overflow int; the result is clamped to
  // 0..kMaxScore, so 10 plus -50 gives 0.
  long long v = static_cast<long long>(nScore) + amount;
  nScore = static_cast<int>(std::clamp(v, 0LL, static_cast<long long>(kMaxScore)));
}

cChara* cPlay::FindChara(int id) {
  // byId_ is indexed by nId; an id outside it gives null, as does the slot of a clone PlaceClones
  // dropped.
  if (id < 0 || id >= static_cast<int>(byId_.size())) return nullptr;
  return byId_[static_cast<std::size_t>(id)];
}

const cChara* cPlay::FindChara(int id) const { return const_cast<cPlay*>(this)->FindChara(id); }

const cStageBlock* cPlay::BlockAt(int cellIndex) const {
  int b = map_.Cell(cellIndex).nBlock;
  // A negative block index in the cell means the cell holds no block.
  return b < 0 ? nullptr : &blocks_[static_cast<std::size_t>(b)];
}

bool cPlay::OnScreen(const PlayRect& r) const {
  // The camera window is 640 x 480; right and bottom count when equal to its near edge, left and
  // top must be strictly inside its far edge.
  return r.right >= camX.pos && r.left < camX.pos + 640 && r.bottom >= camY.pos && r.top < camY.pos + 480;
}

bool cPlay::CondsHold(const std::vector<cEdCond>& conds, int mode) const {
  // An empty condition list, or no Holds hook set, always holds.
  if (conds.empty() || !flows.Holds) return true;
  return flows.Holds(*this, conds, mode);
}

void cPlay::SetupBoxes(cChara& c) {
  const StageSettings& s = stage_.s;
  // The stage's box sizes of the hero, or of every other character.
  struct Sizes {
    const std::int32_t *body, *bodyBottom, *contact, *contactFly, *contactBottom, *shot, *contact2;
  };
  // Body and contact sizes hold a width and height pair per state (walking, then flying), and the
  // bottom flags one entry per state, so fly selects the pair at 2 * fly and the flag at fly.
  const Sizes z = c.bHero ? Sizes{s.nHeroBody, s.bHeroBodyBottom, s.nHeroContact, s.nHeroContactFly,
                                  s.bHeroContactBottom, s.nHeroShotBox, s.nHeroContact2}
                          : Sizes{s.nCharaBody, s.bCharaBodyBottom, s.nCharaContact, s.nCharaContactFly,
                                  s.bCharaContactBottom, s.nCharaShotBox, s.nCharaContact2};
  int fly = c.Flying() ? 1 : 0;
  // A size factor outside 1..10 (a damaged record) would give empty boxes.
  int k = std::clamp<int>(c.rec.nSize, 1, 10);
  // The drawn cell is 32 dots times the size factor.
  c.nDrawSize = 32 * k;
  c.bodyShape = ShapeOf(z.body[2 * fly], z.body[2 * fly + 1], z.bodyBottom[fly] != 0, k);
  const std::int32_t* contact = fly ? z.contactFly : z.contact;
  // Box A option 1 takes the shot box size, 2 the second contact size, 3 the whole cell; any other
  // value takes the contact box of the current state.
  switch (c.rec.nBoxAOption) {
    case 1: c.boxAShape = ShapeOf(z.shot[0], z.shot[1], false, k); break;
    case 2: c.boxAShape = ShapeOf(z.contact2[0], z.contact2[1], false, k); break;
    case 3: c.boxAShape = ShapeOf(32, 32, false, k); break;
    default: c.boxAShape = ShapeOf(contact[0], contact[1], z.contactBottom[fly] != 0, k);
  }
  // Box B always takes the shot box size.
  c.boxBShape = ShapeOf(z.shot[0], z.shot[1], false, k);
  // Only the hero picks up items; a block character touches with its body.
  c.itemShape = c.bHero ? ShapeOf(s.nHeroItemBox[0], s.nHeroItemBox[1], false, k) : BoxShape{};
  // This runs after the option switch, so a block character's body box overrides any box A option.
  if (!c.bHero && c.IsBlockChara()) c.boxAShape = c.boxBShape = c.bodyShape;
}

std::unique_ptr<cChara> cPlay::MakeChara(const cStageChara& rec, int placed, int clone, double cx, double cy,
                                         bool hero) {
  auto c = std::make_unique<cChara>();
  // The id is the index of the character's slot in byId_, registered here while the unique_ptr
  // still owns it.
  c->nId = nextId_++;
  byId_.push_back(c.get());
  c->nPlaced = placed;
  c->nClone = clone;
  c->bHero = hero;
  c->rec = rec;
  c->hp = rec.nMaxHp;
  c->sp = rec.nMaxSp;
  c->nPictureSource = rec.nPictureSource;
  c->nPicture = rec.nPicture;
  c->nGraphicOffset = rec.nGraphicOffset;
  c->nAnimSet = rec.nAnimSet;
  c->nBasicAnim = c->Flying() ? kAnimFly : kAnimStand;
  StartCharaEffect(c->effect, db_.charaEffects, rec.nAppearEffect, rec.nAppearEffectValue,
                   rec.nAppearEffectValue2 != 0);
  // Boxes must be set before the position, since left and top are the cell corner plus the body
  // offset: k 1, cx 336, dx 6 gives left 336 - 16 + 6 = 326.
  SetupBoxes(*c);
  double half = c->nDrawSize / 2.0;
  c->left = cx - half + c->bodyShape.dx;
  c->top = cy - half + c->bodyShape.dy;
  c->UpdateRects();
  c->prevLeft = c->homeLeft = c->left;
  c->prevTop = c->homeTop = c->top;
  c->bBaseRight = c->FacesRight();
  // The Build hook runs last, so it sees the character fully placed.
  if (flows.Build) flows.Build(*this, *c);
  return c;
}

std::vector<cChara*> cPlay::PlaceClones(const cStageChara& rec, int placed, double cx, double cy, bool hero) {
  std::vector<cChara*> made;
  // The loop includes clones, so nClones 2 makes three characters; the hero never clones and a
  // negative count means none.
  const int clones = hero ? 0 : std::max<int>(0, rec.nClones);
  for (int i = 0; i <= clones; ++i) {
    double ox = rec.nOffX + static_cast<double>(i) * rec.nOffXClone;
    double oy = rec.nOffY + static_cast<double>(i) * rec.nOffYClone;
    // Offsets grow by the clone index and are mirrored, per axis, only for a record facing right
    // with that axis's flag set.
    if (rec.bFaceRight == 1) {
      if (rec.bMirrorOffX) ox = -ox;
      if (rec.bMirrorOffY) oy = -oy;
    }
    auto c = MakeChara(rec, placed, i, cx + ox, cy + oy, hero);
    if (hero) {
      c->bPresent = c->bActive = c->bVisible = c->bInView = true;
      // The hero is owned by hero_, replacing any hero there before.
      hero_ = std::move(c);
      made.push_back(hero_.get());
      continue;
    }
    // A clone outside the map bound is dropped and its byId_ slot nulled, so FindChara gives null
    // for it while its id stays used.
    if (c->left < 0 || c->top < 0 || c->right >= map_.BoundX() || c->bottom >= map_.BoundY()) {
      byId_[static_cast<std::size_t>(c->nId)] = nullptr;
      continue;
    }
    charas_.push_back(std::move(c));
    made.push_back(charas_.back().get());
  }
  return made;
}

void cPlay::SpawnPlaced(const cStageChara& rec, int placed, bool hero) {
  // The centre of the placed cell, shifted by the map margin: cell x 3 is at (3 +
  // kMapMarginBlocks) * 32 + 16.
  PlaceClones(rec, placed, (rec.x + kMapMarginBlocks) * 32.0 + 16, (rec.y + kMapMarginBlocks) * 32.0 + 16, hero);
}

// Marks sel of the n sub-steps at evenly spread positions. With n 4 and sel 2, step is 2.0 and the
// mask becomes 1,0,1,0. With n 3 and sel 2, step 1.5 truncates to positions 0 and 1, giving 1,1,0.
// A sel of zero or less marks every sub-step.
void cPlay::BuildSubStepMask() {
  int n = stage_.s.nSubSteps;
  int sel = stage_.s.nSubStepSelection;
  subStepMask.assign(static_cast<std::size_t>(n), sel <= 0 ? 1 : 0);
  if (sel <= 0) return;
  double step = static_cast<double>(n) / sel;
  int marked = 0;
  for (int i = 0;; ++i) {
    int at = static_cast<int>(i * step);
    if (at >= n) break;
    if (!subStepMask[static_cast<std::size_t>(at)]) ++marked;
    subStepMask[static_cast<std::size_t>(at)] = 1;
    if (step <= 0) break;
  }
  // When rounded positions coincide and leave fewer than sel marked, the last sub-step is marked
  // too.
  if (marked < sel) subStepMask.back() = 1;
}

void cPlay::PlaceCamerasOnHero() {
  // left is the body's left edge, so this centres the 640 x 480 view on the hero's body before the
  // clamp to the scroll limits.
  camX.pos = hero_->left - 320 + hero_->bodyShape.w / 2;
  camY.pos = hero_->top - 240 + hero_->bodyShape.h / 2;
  camX.Clamp();
  camY.Clamp();
}

bool cPlay::SetStage(bool bLoadStage, bool bMusicRestart) {
  services_.Report(FormatMessage("In SetStage bLoadStage = %d", bLoadStage ? 1 : 0));
  nFramesSinceSetup = 0;
  // A new attempt has no pad yet: the flows of the stage start must not read
  // the last frame of the attempt before (a replay starting over would see
  // where the recording ended).
  pad_ = PADSTATE{};
  // Every character, force list, shot and item of the attempt before is dropped, and ids start
  // again from 0.
  hero_.reset();
  charas_.clear();
  for (auto& f : forces_) f.clear();
  nextId_ = 0;
  byId_.clear();
  blockCharas_.clear();
  shots_.clear();
  items_.clear();
  nextShotId_ = 0;
  bCapReported_ = false;
  // Unless the stage is being loaded, its play data is restored from the kept copy; nothing is
  // copied when kept is null or is the stage itself.
  if (!bLoadStage && kept_ && kept_ != &stage_) stage_.CopyPlayDataFrom(*kept_);
  // Seeding from the same nSeed on each attempt makes every attempt draw the same random sequence.
  random.Seed(nSeed);

  StageSettings& s = stage_.s;
  // The hero's placed record, the time limit and the music number as this
  // attempt uses them: the hero carried from the stage before, with the
  // carried values a stage that applies them takes, and at the start a stage
  // clear chose for this stage.
  const int heroIndex = FindHero(stage_);
  TakeCarriedHero(heroIndex);
  cStageChara heroRec = heroIndex >= 0 ? stage_.charas[static_cast<std::size_t>(heroIndex)] : cStageChara{};
  int timeLimit = s.nTimeLimit, bgm = s.nBgm;
  ApplyCarried(heroRec, timeLimit, bgm);
  // A nonzero continue flag replaces the hero's cell and facing with the continue point.
  if (progress_.nContinue[0] != 0) {
    // A start outside this stage's map is taken at its nearest cell.
    heroRec.x = static_cast<std::int16_t>(std::clamp(progress_.nContinue[1], 0, std::max(0, s.nMapWidth - 1)));
    heroRec.y = static_cast<std::int16_t>(std::clamp(progress_.nContinue[2], 0, std::max(0, s.nMapHeight - 1)));
    heroRec.bFaceRight = static_cast<std::int8_t>(progress_.nContinue[3] != 0 ? 1 : 0);
  }
  if (bMusicRestart) {
    // On a restart the music starts again, unless the stage keeps it on retry and the same nonzero
    // BGM is already playing; otherwise it starts only when a different BGM is playing.
    if (!(s.bKeepBgmOnRetry && bgm != 0 && services_.PlayingBgm() == bgm)) services_.StartBgm(bgm, s.nBgmParam);
  } else if (services_.PlayingBgm() != bgm) {
    services_.StartBgm(bgm, s.nBgmParam);
  }
  ApplyHitLevel(stage_, s.nHitLevel);
  const int sub = s.nSubSteps;

  int mapW = std::max(0, s.nMapWidth), mapH = std::max(0, s.nMapHeight);
  // The world bound of a stage that names none is the whole world.
  auto bound = [](int extent, int cells) { return extent > 0 ? extent + 640.0 : cells * 32.0; };
  // Without an extent the bound is the map plus 20 cells: a 100-cell-wide map gives 120 * 32 =
  // 3840; an extent of 2000 gives 2640.
  double boundX = bound(s.nWorldExtent[0], mapW + 20), boundY = bound(s.nWorldExtent[1], mapH + 20);
  // A failed map build reports, shows a box, asks the program to close and fails the setup.
  if (!map_.Build(mapW, mapH, boundX, boundY)) {
    services_.Report("メモリ不足により、ステージの初期設定に失敗しました！");
    services_.ShowBox("メモリ不足により、ステージの初期設定に失敗しました！");
    services_.CloseProgram();
    return false;
  }
  // Scroll limit entries 0 and 1 belong to the X camera, 2 and 3 to the Y camera.
  bool limX[2] = {s.bScrollLimit[0] != 0, s.bScrollLimit[1] != 0};
  bool limY[2] = {s.bScrollLimit[2] != 0, s.bScrollLimit[3] != 0};
  int blkX[2] = {s.nScrollLimit[0], s.nScrollLimit[1]};
  int blkY[2] = {s.nScrollLimit[2], s.nScrollLimit[3]};
  camX.Setup(640, mapW, s.bAutoScrollX != 0, s.nAutoScrollSpeedX, sub, limX, blkX, map_.BoundX());
  camX.nPitch = map_.Pitch();
  camY.Setup(480, mapH, s.bAutoScrollY != 0, s.nAutoScrollSpeedY, sub, limY, blkY, map_.BoundY());

  blocks_ = stage_.blocks;
  // The map cells refer to blocks by their index in blocks_, which BlockAt reads back.
  for (std::size_t i = 0; i < blocks_.size(); ++i) map_.Place(blocks_[i], static_cast<int>(i));

  // A stage without a hero fails only after the map and cameras are built.
  if (heroIndex < 0) {
    services_.Report("主人公が配置されていません");
    return false;
  }
  services_.Report("A");
  SpawnPlaced(heroRec, heroIndex, true);
  ApplyCarriedStatuses(*hero_);
  services_.Report("B");
  // The cameras follow the hero, so they are placed only after the hero exists.
  PlaceCamerasOnHero();
  hero_->UpdateRects();
  std::fill(stageVars.begin(), stageVars.end(), 0);
  // Every attempt works on a fresh copy of the game's variables; a clear may
  // keep what it changed when the project takes them over, a death never does.
  progress_.workVariables = progress_.variables;
  services_.Report("10");
  for (std::size_t i = 0; i < stage_.charas.size(); ++i)
    if (stage_.charas[i].nSide == kSideComputer) SpawnPlaced(stage_.charas[i], static_cast<int>(i), false);
  services_.Report("11");
  PlaceItems();
  services_.Report("12");
  services_.Report("C");
  services_.Report("D");
  // Each character joins the force list of its force clamped to 0..7, the hero first.
  auto enter = [&](cChara& c) { forces_[static_cast<std::size_t>(std::clamp<int>(c.Force(), 0, 7))].push_back(c.nId); };
  enter(*hero_);
  for (auto& c : charas_) enter(*c);
  for (int r = 0; r < 3; ++r) {
    const cStageArea& a = stage_.areas[static_cast<std::size_t>(r)];
    // A removal area's rule is on when any of its four edges is set.
    removalRuleOn[static_cast<std::size_t>(r)] = a.bLeft || a.bRight || a.bTop || a.bBottom;
  }
  effects.clear();
  messages.clear();
  pictures.clear();
  screenEffect = ScreenEffectRun{};
  tint = ScreenTint{};
  BuildSubStepMask();
  if (s.bTimeLimit) {
    // The limit is clamped to 0..999, so 1500 becomes 999; without a limit the time shows 999 and
    // does not count.
    nTimeLeft = std::clamp(timeLimit, 0, 999);
    bTimeCounts = true;
  } else {
    nTimeLeft = 999;
    bTimeCounts = false;
  }
  bTimeUp = false;
  activationMarks.fill(false);
  nSubStep = 0;
  nSubStepCount = 0;
  nScore = 0;
  nPlayFrames = 0;
  nClearTime = 0;
  nEndRequest = 0;
  stageClear = StageClearRequest{};
  nHeroDeathCause = kAlive;
  results.fill(0);
  nTimeCounter = 0;
  SetTarget(*hero_, 0, hero_->nId);
  // Every character starts targeting the hero.
  for (auto& c : charas_) SetTarget(*c, 0, hero_->nId);
  AppearancePass();
  ItemAppearance();
  // The appearance pass runs before the start triggers, so they see who is present, and again
  // after, so changes the triggers make are taken in.
  StageStartTriggers();
  AppearancePass();
  ItemAppearance();
  bStatusBar = s.bStatusBar != 0;
  services_.Report("Out SetStage");
  return true;
}

void cPlay::StageStartTriggers() {
  Fire(*hero_, kTrigStageStart);
  // Ids are collected first and looked up again, so characters made by a trigger are not fired,
  // and a lookup that finds nothing is skipped.
  std::vector<int> ids;
  for (auto& c : charas_)
    if (c->bPresent) ids.push_back(c->nId);
  for (int id : ids) {
    cChara* c = FindChara(id);
    if (!c) continue;
    Fire(*c, kTrigStageStart);
    // After its trigger, a character flagged for removal is removed, and otherwise one left with
    // hp below 1 is killed.
    if (c->bRemove)
      Remove(*c);
    else if (c->hp < 1)
      KillComputerChara(*c);
  }
  // Removed characters are erased once, after every trigger has run.
  EraseRemoved();
}

void cPlay::AppearancePass() {
  activationMarks.fill(false);
  // The first pass sets presence and view and marks the groups of characters in view; the second
  // decides activity from the marks of all characters, so the order in charas_ has no effect.
  for (auto& p : charas_) {
    cChara& c = *p;
    // With the latch set, a character whose conditions once held stays present after they stop
    // holding.
    bool present = (c.rec.bCondLatch && c.bCondHeld) || CondsHold(c.rec.conds, c.rec.nCondMode);
    if (present && !c.rec.conds.empty()) c.bCondHeld = true;
    c.bPresent = present;
    if (!present) {
      c.bVisible = c.bInView = false;
      continue;
    }
    // The cell is drawn-size square with inclusive right and bottom edges, hence the minus one.
    PlayRect cell{c.left - c.bodyShape.dx, c.top - c.bodyShape.dy, 0, 0};
    cell.right = cell.left + c.nDrawSize - 1;
    cell.bottom = cell.top + c.nDrawSize - 1;
    c.bVisible = OnScreen(cell);
    bool inX = cell.right >= camX.pos && cell.left < camX.pos + 640;
    bool inY = cell.bottom >= camY.pos && cell.top < camY.pos + 480;
    // View test 1 checks X only, 2 Y only, 3 always passes; bViewTestOff forces 3 once a
    // stay-active character has been active.
    switch (c.bViewTestOff ? 3 : c.rec.nViewTest) {
      case 1: c.bInView = inX; break;
      case 2: c.bInView = inY; break;
      case 3: c.bInView = true; break;
      default: c.bInView = inX && inY;
    }
    if (c.bInView && c.rec.bGroup) activationMarks[static_cast<std::size_t>(GroupOf(c))] = true;
  }
  for (auto& p : charas_) {
    cChara& c = *p;
    if (!c.bPresent) {
      c.bActive = false;
      continue;
    }
    bool groupMark = c.rec.bGroup && activationMarks[static_cast<std::size_t>(GroupOf(c))];
    // A character also stays active while jumping (if not flying), or while falling after it was
    // active once.
    c.bActive = c.bInView || groupMark || (!c.Flying() && c.bJumping) || (c.bWasActive && c.bFalling);
    if (c.bActive) {
      c.bWasActive = true;
      if (c.rec.bStayActive == 1) c.bViewTestOff = true;
    }
  }
}

int cPlay::GroupOf(const cChara& c) const {
  // Valid groups are 0 to kActivationMarkCount - 1; any other value is reported and treated as
  // group 0.
  if (c.rec.nGroup >= 0 && c.rec.nGroup < kActivationMarkCount) return c.rec.nGroup;
  // An activation group outside 0..59 is a list access out of range.
  ReportBadIndex('V', c.rec.nGroup, kActivationMarkCount, sizeof(int));
  return 0;
}
