// Movement against the block map: probes and hit kinds, integration with the
// speed limit and gravity, push-out, landing, head bumps, view edges, standing
// effects, riding and being pushed by block characters.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "stage/play/Play.hpp"

namespace {

// The integer part of a position, for the push-outs that work on whole dots.
long long Whole(double v) { return static_cast<long long>(v); }

// The cell whose kind is highest; among equal kinds the one closest to mid
// (horizontal edges), or the first (vertical edges, mid < 0).
struct BestHit {
  // The hit chosen so far; a distance of -1 means none yet, so the first offer is always taken.
  CellHit best;
  double distance = -1.0;
  // Kinds compare as numbers, so deadly beats solid beats none. Among equal kinds a later hit
  // replaces the best only when strictly nearer; with mid below 0 every distance is 0 and the
  // first stays.
  void Offer(const CellHit& h, double where, double mid) {
    double d = mid < 0 ? 0.0 : std::abs(where - mid);
    if (distance < 0 || h.kind > best.kind || (h.kind == best.kind && d < distance)) {
      best = h;
      distance = d;
    }
  }
};

// A deadly cell kills a player-side character; a character flying in block
// mode 2 dies on any block.
bool KillsOnTouch(const cChara& c, const CellHit& h) {
  return (c.Flying() && c.BlockMode() == 2) || (h.kind == kHitDeadly && c.PlayerSide());
}

}  // namespace

// A block with conditions is no obstacle while they fail. Once they hold, the cell's held flag is
// set, and a latched block skips the test from then on, so probing writes to the map. A cell whose
// pass side equals the prober's force lets it through.
int cPlay::HitKind(int cellIndex, int force) {
  StageCell& cell = map_.Cell(cellIndex);
  if (cell.bHasConds) {
    const cStageBlock& b = blocks_[static_cast<std::size_t>(cell.nBlock)];
    if (!(b.bCondLatch && cell.bCondHeld)) {
      if (!CondsHold(b.conds, b.nCondMode)) return kHitNone;
      cell.bCondHeld = 1;
    }
  }
  if (cell.nPassSide == force) return kHitNone;
  return cell.nHitKind;
}

// Probes k + 1 points from y1 to y2, the last exactly at y2. Size 1 probes both ends, size 2 adds
// the middle, and size 0 probes y2 only. A negative size gives an empty hit at cell 0.
CellHit cPlay::ProbeVertical(const cChara& c, double x, double y1, double y2) {
  int k = c.SizeFactor();
  if (k < 0) return {};
  BestHit b;
  // n = k + 1 probes from y1 to y2, spread evenly.
  double step = k > 0 ? (y2 - y1) / k : 0.0;
  for (int i = 0; i <= k; ++i) {
    double y = i == k ? y2 : y1 + step * i;
    int cell = map_.IndexAt(x, y);
    b.Offer({cell, HitKind(cell, c.Force())}, y, -1.0);
  }
  return b.best;
}

// As ProbeVertical along x, except that among equal kinds the cell nearest the middle wins.
CellHit cPlay::ProbeHorizontal(const cChara& c, double x1, double x2, double y) {
  int k = c.SizeFactor();
  if (k < 0) return {};
  BestHit b;
  double step = k > 0 ? (x2 - x1) / k : 0.0;
  double mid = (x1 + x2) / 2;
  for (int i = 0; i <= k; ++i) {
    double x = i == k ? x2 : x1 + step * i;
    int cell = map_.IndexAt(x, y);
    b.Offer({cell, HitKind(cell, c.Force())}, x, mid);
  }
  return b.best;
}

// The foot probe uses an odd count of points, k + 2 for odd k and k + 1 for even k, so one falls
// in the middle: sizes 1 and 2 both probe left, middle and right.
CellHit cPlay::StandProbe(const cChara& c) {
  int k = c.SizeFactor();
  if (k < 0) return {};
  int points = (k % 2 != 0) ? k + 2 : k + 1;
  BestHit b;
  double mid = (c.left + c.right) / 2;
  double step = points > 1 ? c.Width() / (points - 1) : 0.0;
  for (int i = 0; i < points; ++i) {
    double x = i == points - 1 ? c.right : c.left + step * i;
    int cell = map_.IndexAt(x, c.bottom);
    b.Offer({cell, HitKind(cell, c.Force())}, x, mid);
  }
  return b.best;
}

// Riding counts as standing; otherwise the stand cell is checked again, so a block whose
// conditions stopped holding no longer holds the character.
bool cPlay::Stands(const cChara& c) {
  if (c.bRiding) return true;
  return c.nStandCell >= 0 && HitKind(c.nStandCell, c.Force()) != kHitNone;
}

// Moves along x for one sub-step. A forced speed replaces the velocity and shuts out the inertia;
// otherwise the inertia is added, eased toward zero unless a push held it this tick. Stand effect
// 3 scales the speed, 4 pushes left and 5 right, each dropping inertia that points the other way.
// The result is clamped to the speed limit.
void cPlay::IntegrateX(cChara& c) {
  const StageSettings& s = stage_.s;
  StandEffectRun& e = c.standEffect;
  // A speed-change block also speeds up (or slows down) the inertia by the
  // same factor of the movement command's speed, away from zero; it never
  // turns the inertia round, and an inertia of 0 stays 0.
  if (e.nLeft > 0 && e.nKind == 3 && c.inertiaX != 0.0) {
    // With nX 150 and a command speed of 2, d is 1: inertia 3 becomes 4 and -3 becomes -4. With nX
    // 50, d is -1, and inertia 0.5 would cross 0, so it becomes 0.
    const double d = (e.nX / 100.0 - 1.0) * c.moveCmdSpeed;
    const double moved = c.inertiaX > 0.0 ? c.inertiaX + d : c.inertiaX - d;
    c.inertiaX = (moved > 0.0) == (c.inertiaX > 0.0) && moved != 0.0 ? moved : 0.0;
  }
  if (c.forcedVx != 0.0) {
    c.vx = c.forcedVx;
  } else if (c.inertiaX != 0.0) {
    if (c.bDecelX) {
      // With nStopEase 50 and dSubStepsSquared 16, inertia loses 0.5 / 16 = 0.03125 a sub-step and
      // stops at 0 rather than turn.
      double d = c.rec.nStopEase * 0.01 / s.dSubStepsSquared;
      double m = std::abs(c.inertiaX) - d;
      c.inertiaX = m <= 0.0 ? 0.0 : std::copysign(m, c.inertiaX);
    }
    c.vx += c.inertiaX;
  }
  // nLeft is set to the sub-step count when the effect starts, so it lasts one frame; when it runs
  // out the effect is cleared.
  if (e.nLeft > 0) {
    switch (e.nKind) {
      case 3: c.vx *= e.nX / 100.0; break;
      case 4:
        c.vx -= e.nX * 0.1 / s.nSubSteps;
        if (c.inertiaX > 0) c.inertiaX = 0.0;
        break;
      case 5:
        c.vx += e.nX * 0.1 / s.nSubSteps;
        if (c.inertiaX < 0) c.inertiaX = 0.0;
        break;
      default: break;
    }
    // An effect that has run out is none.
    if (--e.nLeft == 0) e = StandEffectRun{};
  }
  double L = s.dSpeedLimitPerStep;
  c.vx = std::clamp(c.vx, -L, L);
  c.left += c.vx;
  c.UpdateRects();
  if (c.bHero) camX.Follow(c.left, c.bodyShape.w);
}

// Inertia moves only flying characters up and down; a walker's vertical speed comes from gravity,
// jumps and forced speed.
void cPlay::IntegrateY(cChara& c) {
  const StageSettings& s = stage_.s;
  if (c.forcedVy != 0.0) {
    c.vy = c.forcedVy;
  } else if (c.Flying() && c.inertiaY != 0.0) {
    if (c.bDecelY) {
      double d = c.rec.nStopEase * 0.01 / s.dSubStepsSquared;
      double m = std::abs(c.inertiaY) - d;
      c.inertiaY = m <= 0.0 ? 0.0 : std::copysign(m, c.inertiaY);
    }
    c.vy += c.inertiaY;
  }
  double L = s.dSpeedLimitPerStep;
  c.vy = std::clamp(c.vy, -L, L);
  c.top += c.vy;
  c.UpdateRects();
}

// Mode 0 clamps the body inside the camera's range. Mode 1 clamps it inside the map without its
// margins, returning 1 when that is still outside the camera's range. Other modes clamp only at
// the world's edges and report 3 when clamped there, 2 in a margin, 1 outside the camera's range,
// 0 inside.
int cPlay::HoldX(cChara& c, int mode) {
  double w = c.Width();
  int result = 0;
  switch (mode) {
    case 0: c.left = std::max(std::min(c.left, camX.dMax - w), camX.dMin); break;
    case 1:
      c.left = std::max(std::min(c.left, camX.dMapEnd - w), static_cast<double>(kMapMarginDots));
      if (c.left < camX.dMin || c.left + w > camX.dMax) result = 1;
      break;
    default:
      if (c.left < 0) {
        c.left = 0;
        result = 3;
      } else if (c.left + w - 1 >= camX.dWorldBound) {
        c.left = camX.dWorldBound - w;
        result = 3;
      } else if (c.left < kMapMarginDots || c.left + w - 1 >= camX.dMapEnd) {
        result = 2;
      } else if (c.left < camX.dMin || c.left + w > camX.dMax) {
        result = 1;
      }
  }
  c.UpdateRects();
  return result;
}

// As HoldX, but the bottom cases have their own results: 6 clamped at the world's bottom, 5 in the
// bottom margin, 4 below the camera's range. A body 320 dots tall or more is never clamped at the
// world's top or bottom.
int cPlay::HoldY(cChara& c, int mode) {
  double h = c.Height();
  int result = 0;
  switch (mode) {
    case 0: c.top = std::max(std::min(c.top, camY.dMax - h), camY.dMin); break;
    case 1:
      c.top = std::max(std::min(c.top, camY.dMapEnd - h), static_cast<double>(kMapMarginDots));
      if (c.top < camY.dMin || c.top + h > camY.dMax) result = 1;
      break;
    default:
      if (c.top < 0 && h < 320) {
        c.top = 0;
        result = 3;
      } else if (c.top + h - 1 >= camY.dWorldBound && h < 320) {
        c.top = camY.dWorldBound - h;
        result = 6;
      } else if (c.top < kMapMarginDots) {
        result = 2;
      } else if (c.top + h - 1 >= camY.dMapEnd) {
        result = 5;
      } else if (c.top < camY.dMin) {
        result = 1;
      } else if (c.top + h > camY.dMax) {
        result = 4;
      }
  }
  c.UpdateRects();
  return result;
}

// Skipped for flying, riding or stopped characters and while a forced speed pushes up.
void cPlay::Gravity(cChara& c) {
  if (!c.Flying() && !c.bRiding && !c.bStopped && c.forcedVy >= 0.0) c.vy += stage_.s.dGravityPerStep;
}

// Rects are updated first so the triggers see the pushed-out position; the general, axis and side
// triggers fire in that order.
void cPlay::FireBlockHit(cChara& c, int axisTrigger, int sideTrigger) {
  c.UpdateRects();
  Fire(c, kTrigBlock);
  Fire(c, axisTrigger);
  Fire(c, sideTrigger);
}

// A hit left edge moves to the start of the next cell, keeping its fraction: left 100.4 gives 100
// % 32 = 4 and moves 28, to 128.4. A deadly hit returns 2 before any push.
int cPlay::TestLeft(cChara& c) {
  CellHit h = ProbeVertical(c, c.left, c.top, c.bottom);
  if (h.kind == kHitNone) return 0;
  if (KillsOnTouch(c, h)) return 2;
  c.inertiaX = 0.0;
  c.left += 32 - Whole(c.left) % 32;
  c.contactLeft = true;
  c.nLastWallSide = 1;
  FireBlockHit(c, kTrigBlockSide, kTrigBlockLeft);
  return 0;
}

// Right 140.7 gives 140 % 32 = 12, so the body moves 13 left and its right edge ends at 127.7, in
// the cell before.
int cPlay::TestRight(cChara& c) {
  CellHit h = ProbeVertical(c, c.right, c.top, c.bottom);
  if (h.kind == kHitNone) return 0;
  if (KillsOnTouch(c, h)) return 2;
  c.inertiaX = 0.0;
  c.left -= Whole(c.right) % 32 + 1;
  c.contactRight = true;
  c.nLastWallSide = 2;
  FireBlockHit(c, kTrigBlockSide, kTrigBlockRight);
  return 0;
}

// A head hit stops every upward speed and marks the head bump, then pushes the top down into the
// next cell as TestLeft does.
int cPlay::TestTop(cChara& c) {
  CellHit h = ProbeHorizontal(c, c.left, c.right, c.top);
  if (h.kind == kHitNone) return 0;
  if (KillsOnTouch(c, h)) return 2;
  c.vy = c.inertiaY = c.forcedVy = 0.0;
  c.bJumping = c.bInJump = c.bHeadBump = true;
  c.contactTop = true;
  c.top += 32 - Whole(c.top) % 32;
  FireBlockHit(c, kTrigBlockVertical, kTrigBlockTop);
  return 0;
}

// The stand cell is recorded from the edge probe, and cleared when nothing is under it. The air
// count must reach nFallThreshold sub-steps before the character falls, and a riding player-side
// character never starts falling here. A retest neither changes the stand cell nor counts air.
// Landing needs a character that is flying or not rising; the hero, outside a retest, lands on the
// foot probe's cell.
int cPlay::TestBottom(cChara& c, bool retest) {
  CellHit h = ProbeHorizontal(c, c.left, c.right, c.bottom);
  if (!retest) c.nStandCell = h.cell;
  if (h.kind == kHitNone) {
    if (retest) return 0;
    c.nStandCell = -1;
    if (++c.nAirCount >= stage_.s.nFallThreshold && !(c.PlayerSide() && c.bRiding)) {
      c.bFalling = true;
      if (c.PlayerSide()) c.bJumpReady = true;
    }
    return 0;
  }
  if (KillsOnTouch(c, h)) return 2;
  if (c.Flying() || c.vy >= 0.0) Land(c, c.bHero && !retest ? StandProbe(c).cell : c.nStandCell);
  return 0;
}

// Pushes up by the same rule as TestRight: a bottom of 140.7 moves the body 13 up. A player-side
// character keeps its head-bump flag, which the jump code clears.
void cPlay::Land(cChara& c, int standCell) {
  c.nStandCell = standCell;
  c.vy = c.inertiaY = 0.0;
  c.nAirCount = 0;
  c.bJumping = c.bInJump = c.bFalling = c.bKnockedBack = c.bJumpBlockJump = false;
  if (!c.PlayerSide()) c.bHeadBump = false;
  c.contactBottom = true;
  c.top -= Whole(c.bottom) % 32 + 1;
  FireBlockHit(c, kTrigBlockVertical, kTrigBlockBottom);
}

// Flyers in block mode 0 ignore blocks. Mode 1 flyers test right first, others the side they move
// toward; a deadly first test skips the second.
int cPlay::BlockTestX(cChara& c) {
  if (c.Flying() && c.BlockMode() == 0) return 0;
  bool rightFirst = (c.Flying() && c.BlockMode() == 1) || c.vx > 0;
  int r = rightFirst ? TestRight(c) : TestLeft(c);
  if (r) return r;
  return rightFirst ? TestLeft(c) : TestRight(c);
}

int cPlay::BlockTestY(cChara& c) {
  if (c.Flying() && c.BlockMode() == 0) return 0;
  bool bottomFirst = (c.Flying() && c.BlockMode() == 1) || c.vy > 0;
  int r = bottomFirst ? TestBottom(c, false) : TestTop(c);
  if (r) return r;
  return bottomFirst ? TestTop(c) : TestBottom(c, false);
}

// Keeps a character inside the 640-dot view when the camera scrolls by itself or the character
// flies; returns 0 in every case.
int cPlay::ViewEdgeX(cChara& c) {
  if (!camX.bAuto && !c.Flying()) return 0;
  if (c.left < camX.pos) {
    c.left = camX.pos;
    c.contactLeft = true;
  }
  if (c.left + c.Width() - 1 >= camX.pos + 640) {
    c.left = camX.pos + 640 - c.Width() - 1;
    c.contactRight = true;
  }
  c.UpdateRects();
  return 0;
}

// As ViewEdgeX over 480 dots, but a walking character pushed up from the view's bottom returns 2,
// a death for the hero.
int cPlay::ViewEdgeY(cChara& c) {
  if (!camY.bAuto && !c.Flying()) return 0;
  int r = 0;
  if (c.top < camY.pos) {
    c.top = camY.pos;
    c.contactTop = true;
  }
  if (c.top + c.Height() - 1 >= camY.pos + 480) {
    c.top = camY.pos + 480 - c.Height() - 1;
    c.contactBottom = true;
    if (!c.Flying()) r = 2;
  }
  c.UpdateRects();
  return r;
}

bool cPlay::Squeezed(const cChara& c) const {
  return (c.contactLeft && c.contactRight) || (c.contactTop && c.contactBottom);
}

// Probes again after the view edges and block characters have moved the character, only on axes
// where it has a contact; a deadly cell then gives that axis's pushed death.
int cPlay::EdgeBlockTests(cChara& c) {
  if (c.contactLeft || c.contactRight) {
    if (TestRight(c) == 2 || TestLeft(c) == 2) return kDeadPushedX;
  }
  if (c.contactTop || c.contactBottom) {
    if (TestBottom(c, true) == 2 || TestTop(c) == 2) return kDeadPushedY;
  }
  return 0;
}

// Moves a rider by what its block character moved since the last sub-step: across always, up or
// down only when the block character flies or falls. The rider stops riding when its target is
// gone, removed or no longer a block character. The ridden triggers fire every sub-step the ride
// lasts.
void cPlay::RideCarry(cChara& c) {
  if (!c.bRiding || c.Flying()) return;
  cChara* b = FindChara(c.nRideTarget);
  if (!b || b->bRemoved || !b->IsBlockChara()) {
    c.bRiding = false;
    c.nRideTarget = kNoChara;
    return;
  }
  c.vx += b->left - c.rideLeft;
  if (b->Flying() || b->bFalling) c.vy = b->top - c.rideTop;
  if (c.PlayerSide()) Fire(*b, kTrigRiddenByPlayer, c.nId);
  Fire(*b, kTrigRidden, c.nId);
  c.rideLeft = b->left;
  c.rideTop = b->top;
}

void cPlay::SortBlockCharas() {
  std::sort(blockCharas_.begin(), blockCharas_.end(),
            [](const cChara* a, const cChara* b) { return a->left < b->left; });
  // The widest width bounds how far left of c a body that still reaches c can start.
  blockCharaMaxWidth_ = 0.0;
  for (const cChara* b : blockCharas_) blockCharaMaxWidth_ = std::max(blockCharaMaxWidth_, b->Width());
  blockCharasSorted_ = true;
}

// Any body that reaches the span has its left edge in the window below: with c from 100 to 131 and
// a widest width of 64, left edges from 35 to 132 are taken.
std::pair<std::size_t, std::size_t> cPlay::BlockCharasNear(double left, double right) const {
  if (!blockCharasSorted_) return {0, blockCharas_.size()};
  // Bodies of left edge in [left - widest - 1, right + 1] (one more dot each
  // way for a rider resting on top).
  auto from = std::lower_bound(blockCharas_.begin(), blockCharas_.end(), left - blockCharaMaxWidth_ - 1,
                               [](const cChara* b, double x) { return b->left < x; });
  auto to = std::upper_bound(from, blockCharas_.end(), right + 1,
                             [](double x, const cChara* b) { return x < b->left; });
  return {static_cast<std::size_t>(from - blockCharas_.begin()), static_cast<std::size_t>(to - blockCharas_.begin())};
}

// Pushes c out of every block character it overlaps. An overlap wider than tall pushes up or down
// by which centre is higher; otherwise it pushes left or right by which centre is to the right.
// Each side keeps the push that puts c farthest out. Returns 2 for a crush, 0 otherwise.
int cPlay::BlockCharaTest(cChara& c) {
  // The pushes that keep c farthest out on each side.
  bool pushDown = false, pushUp = false, pushRight = false, pushLeft = false;
  double down = 0, up = 0, right = 0, left = 0;
  const cChara* standOn = nullptr;
  bool touched = false;
  auto [from, to] = BlockCharasNear(c.left, c.right);
  for (std::size_t i = from; i < to; ++i) {
    const cChara& b = *blockCharas_[i];
    if (&b == &c || !b.bPresent || b.bDying || b.bRemoved) continue;
    double ox = std::min(c.right, b.right) - std::max(c.left, b.left) + 1;
    double oy = std::min(c.bottom, b.bottom) - std::max(c.top, b.top) + 1;
    // A rider resting on top of the block character counts as standing on it.
    bool resting = ox > 0 && std::abs(c.bottom + 1 - b.top) < 1e-6;
    if (!resting && (ox <= 0 || oy <= 0)) continue;
    touched = true;
    if (resting || ox > oy) {
      if (!resting && c.top + c.Height() / 2 > b.top + b.Height() / 2) {
        double t = b.bottom + 1;
        if (!pushDown || t > down) down = t;
        pushDown = true;
      } else {
        double t = b.top - c.Height();
        // Among several block characters below c, the highest top wins and c stands on that one.
        if (!pushUp || t < up) {
          up = t;
          standOn = &b;
        }
        pushUp = true;
      }
    } else if (c.left + c.Width() / 2 > b.left + b.Width() / 2) {
      double l = b.right + 1;
      if (!pushRight || l > right) right = l;
      pushRight = true;
    } else {
      double l = b.left - c.Width();
      if (!pushLeft || l < left) left = l;
      pushLeft = true;
    }
  }
  if (!touched) {
    if (c.bRiding && !c.Flying()) {
      // Walked or was carried off the block character.
      c.bRiding = false;
      c.nRideTarget = kNoChara;
    }
    return 0;
  }
  bool pushed = pushDown || pushUp || pushLeft || pushRight;
  if (pushDown) {
    c.top = down;
    c.contactTop = true;
  }
  if (pushUp) {
    c.top = up;
    c.contactBottom = true;
  }
  if (pushRight) {
    c.left = right;
    c.contactLeft = true;
  }
  if (pushLeft) {
    c.left = left;
    c.contactRight = true;
  }
  c.UpdateRects();
  if (standOn) {
    c.vy = c.inertiaY = 0.0;
    c.nAirCount = 0;
    c.bJumping = c.bInJump = c.bFalling = c.bKnockedBack = false;
    if (!c.PlayerSide()) c.bHeadBump = false;
    c.bRiding = true;
    c.nRideTarget = standOn->nId;
    c.rideLeft = standOn->left;
    c.rideTop = standOn->top;
  } else if (c.bRiding) {
    c.bRiding = false;
    c.nRideTarget = kNoChara;
  }
  Fire(c, kTrigTouchBlockChara);
  if (standOn) {
    if (c.PlayerSide()) c.bJumpForbidden = false;
    Fire(c, kTrigStandBlockChara, standOn->nId);
  }
  // Crushed when a mode 2 flyer was pushed, when pushed from opposite sides, or when c still
  // overlaps any block character after the pushes.
  if (pushed && c.Flying() && c.BlockMode() == 2) return 2;
  if (Squeezed(c)) return 2;
  auto [nearFrom, nearTo] = BlockCharasNear(c.left, c.right);
  for (std::size_t i = nearFrom; i < nearTo; ++i) {
    const cChara& b = *blockCharas_[i];
    if (&b == &c || !b.bPresent || b.bDying || b.bRemoved) continue;
    if (c.Body().Overlaps(b.Body())) return 2;
  }
  return 0;
}

// Forced speeds lose 1 / nSubSteps a sub-step, one dot a frame: 3 with 2 sub-steps is 2.5 after
// one sub-step and 0 after six.
void cPlay::DecayForced(cChara& c) {
  double d = 1.0 / stage_.s.nSubSteps;
  for (double* f : {&c.forcedVx, &c.forcedVy}) {
    if (*f == 0.0) continue;
    double m = std::abs(*f) - d;
    *f = m <= 0.0 ? 0.0 : std::copysign(m, *f);
  }
}

// Acts only while the hero stands on a cell that blocks it. Effect 1 is a jump block of
// nStandEffectX 16-dot units, read as a signed byte. Effect 2 forbids jumping, and standing on
// anything else lifts that. Effects 3 to 5 start a stand effect for one frame's sub-steps, renewed
// only after it has run out.
void cPlay::StandingEffect(cChara& h) {
  if (h.Flying() || h.nStandCell < 0 || HitKind(h.nStandCell, h.Force()) == kHitNone) return;
  const cStageBlock* b = BlockAt(h.nStandCell);
  int effect = b ? b->nStandEffect : 0;
  if (effect != 2) h.bJumpForbidden = false;
  switch (effect) {
    case 1: {
      services_.PlaySound(10);
      h.vy = JumpSpeed(h, 16.0 * static_cast<std::int8_t>(b->nStandEffectX));
      h.bJumping = h.bInJump = true;
      h.bJumpBlockJump = true;
      h.bRiding = false;
      h.nJumpBlockApex = SubStepsToApex(h.vy);
      break;
    }
    case 2: h.bJumpForbidden = true; break;
    case 3:
    case 4:
    case 5:
      if (h.standEffect.nLeft <= 0) h.standEffect = {effect, b->nStandEffectX, stage_.s.nSubSteps};
      break;
    default: break;
  }
}

double cPlay::JumpSpeed(const cChara& c, double heightDots) const {
  double g = stage_.s.dGravityPerStep;
  // Without gravity (or with a negative one) the root has no meaning and
  // nothing would bring the character down: no jump.
  if (!(g > 0.0) || heightDots <= -g / 8) return 0.0;
  double v = -(g + std::sqrt(g * (g + 8 * heightDots))) / 2;
  if (c.bHero) v *= 0.99 - 0.025 * stage_.s.dGravity;
  return v;
}

// With 1 sub-step, g 1 and a speed of -6.18, 1 + 6.18 truncates to 7. Without positive gravity it
// is the sub-step count.
int cPlay::SubStepsToApex(double vy0) const {
  double g = stage_.s.dGravityPerStep;
  if (!(g > 0.0)) return stage_.s.nSubSteps;
  return static_cast<int>(stage_.s.nSubSteps - vy0 / g);
}

int cPlay::MoveHero(cChara& h) {
  int cause = MoveHeroOnce(h);
  // The first death of the grace after a change of the flying state may put
  // the hero back where it was at the change instead, once.
  if (cause != kAlive && h.nGrace > 0 && h.bGraceRestore && h.bGraceSaved) {
    h.bGraceRestore = false;
    h.left = h.graceLeft;
    h.top = h.graceTop;
    h.UpdateRects();
    camX.Follow(h.left, h.bodyShape.w);
    camY.Follow(h.top, h.bodyShape.h);
    return kAlive;
  }
  return cause;
}

// One move of the hero: ride, x, x holds and blocks, gravity, y, y holds and blocks, block
// characters, then the edge retests, returning the first death found. The grace is read at the
// start, so squeezes and crushes are forgiven for its whole sub-step.
int cPlay::MoveHeroOnce(cChara& h) {
  bool grace = h.nGrace > 0;
  RideCarry(h);
  IntegrateX(h);
  HoldX(h, h.Flying() ? 0 : 1);
  ViewEdgeX(h);
  if (BlockTestX(h) == 2) return kDeadWall;
  ViewEdgeX(h);
  Gravity(h);
  IntegrateY(h);
  // Falling out is judged before the camera follows, against the world's and map's bottoms.
  if (!h.Flying()) {
    int r = HoldY(h, 2);
    if (r == 5 || r == 6) return kDeadFellOut;
  }
  camY.Follow(h.top, h.bodyShape.h);
  HoldY(h, h.Flying() ? 0 : 1);
  if (ViewEdgeY(h) == 2) return kDeadViewBottom;
  if (BlockTestY(h) == 2) return kDeadBlock;
  if (ViewEdgeY(h) == 2) return kDeadViewBottom2;
  if (Squeezed(h) && !grace) return kDeadSqueezed;
  if (BlockCharaTest(h) == 2 && !grace) return kDeadCrushed;
  if (int r = EdgeBlockTests(h)) {
    // During the grace a push into a block ends the frame instead.
    if (r == kDeadPushedX && grace) return -1;
    if (!grace) return r;
  }
  if (Squeezed(h) && !grace) return kDeadSqueezedAfter;
  DecayForced(h);
  return kAlive;
}

// Moves a character other than the hero; 0 means it lives on, 1 that it dies, 2 that it leaves
// play. A flyer leaves at the world's top or bottom; a walker dies at the world's or map's bottom.
int cPlay::MoveOther(cChara& c) {
  RideCarry(c);
  IntegrateX(c);
  if (HoldX(c, 2) == 3) return 2;
  if (BlockTestX(c) == 2) return 1;
  Gravity(c);
  IntegrateY(c);
  int r = HoldY(c, 2);
  if (c.Flying() && (r == 3 || r == 6)) return 2;
  if (!c.Flying() && (r == 5 || r == 6)) return 1;
  if (BlockTestY(c) == 2) return 1;
  if (BlockCharaTest(c) == 2) return 1;
  if (EdgeBlockTests(c)) return 1;
  DecayForced(c);
  return 0;
}
