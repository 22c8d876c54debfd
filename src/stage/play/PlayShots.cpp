// Projectiles in play: launch, the steering of their movement kinds, the
// move of each sub-step, blocks, removal, hits on characters and clashes
// between attack objects.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Log.hpp"
#include "data/Database.hpp"
#include "stage/play/Play.hpp"

namespace {

// The play takes at most this many attack objects at once; a firing beyond
// it makes nothing (reported once).
constexpr std::size_t kMaxShots = 4000;

constexpr double kDegree = std::numbers::pi / 180.0;

struct Point {
  double x = 0.0, y = 0.0;
};

// A character's centre is the midpoint of its edges; a shot's is its top-left plus half its size,
// so a 16-dot shot at left 0 has its centre at 8.
Point CentreOf(const cChara& c) { return {(c.left + c.right) / 2.0, (c.top + c.bottom) / 2.0}; }
Point CentreOf(const cShot& s) { return {s.left + s.w / 2.0, s.top + s.h / 2.0}; }

// The tick at which a shot of speed v (dots per tick) has travelled d hbl;
// -1 when it never does (no speed).
int TickOfDistance(int hbl, double v) {
  if (hbl <= 0) return 0;
  if (v <= 0.0) return -1;
  // One hbl is 16 dots, so 3 hbl at 2 dots per tick gives 48 / 2 = 24. A fraction is cut off, and
  // a result of 2e9 or more counts as never, since it would not fit in an int.
  double t = hbl * 16.0 / v;
  return t >= 2e9 ? -1 : static_cast<int>(t);
}

}  // namespace

// Reports only while bCapReported_ is still unset, so a flow that fires every frame at the cap
// logs a single line.
bool cPlay::AtCap(std::size_t count) {
  if (count < kMaxShots) return false;
  if (!bCapReported_) services_.Report("attack objects at their limit: a firing makes nothing");
  bCapReported_ = true;
  return true;
}

cShot* cPlay::AddShot(const cChara& owner, const cEdShot& rec, const ShotLaunch& l) {
  if (AtCap(shots_.size())) return nullptr;
  // Launch velocities are per frame and each frame runs n sub-steps, so they are divided by n: 6
  // dots per frame with 3 sub-steps moves 2 dots per sub-step.
  const int n = std::max(1, stage_.s.nSubSteps);
  auto sh = std::make_unique<cShot>();
  sh->nId = nextShotId_++;
  sh->nOwner = owner.nId;
  sh->nSide = owner.Side();
  sh->nForce = rec.bOwnerFaction ? owner.Force() : rec.nFaction;
  sh->nForce = std::clamp(sh->nForce, 0, kForceCount - 1);
  sh->rec = rec;
  sh->nClone = l.nClone;
  // The box is 16 dots per hbl of size, and never less than one hbl.
  sh->w = sh->h = 16.0 * std::max<int>(1, rec.nSizeHbl);
  sh->left = l.x;
  sh->top = l.y;
  sh->velX = l.vx / n;
  sh->velY = l.vy / n;
  sh->speed = std::hypot(sh->velX, sh->velY);
  // The acceleration is in tenths of a dot, and per sub-step it divides by n squared. For example,
  // nAccel 5, nAccelClone 2, clone 1 and n 2 give (5 + 2) x 0.1 / 4 = 0.175.
  if (rec.bAccel) sh->accel = (rec.nAccel + rec.nAccelClone * l.nClone) * 0.1 / (static_cast<double>(n) * n);
  sh->nMoveKind = rec.nMoveKind;
  // With no horizontal motion, the shot takes its owner's facing.
  sh->bFacesRight = sh->velX > 0.0 || (sh->velX == 0.0 && owner.FacesRight());
  // Each tenth of a second counts as 6 frames of n sub-steps, so a life of 5 with n 2 lasts 60
  // sub-steps.
  if (rec.bLifeLimit) sh->nLife = std::max(0, l.nLife) * 6 * n;
  if (rec.bRangeLimit) sh->nTimer = TickOfDistance(l.nRange, sh->speed);
  // A range reached at tick 0 becomes 1, because ProjectileStep only counts a positive timer down.
  // The shot then ends or stops on its first sub-step.
  if (sh->nTimer == 0) sh->nTimer = 1;
  sh->bVisible = OnScreen(sh->Box());
  shots_.push_back(std::move(sh));
  return shots_.back().get();
}

// The loop indexes by position and only marks shots finished, which keeps positions stable.
// Finished shots are erased once the whole pass is done.
void cPlay::MoveShots(int s) {
  for (std::size_t i = 0; i < shots_.size(); ++i) {
    cShot& sh = *shots_[i];
    if (sh.bFinished) continue;
    if (sh.bSword)
      SwordStep(sh);
    else
      ProjectileStep(sh, s);
  }
  EraseFinishedShots();
}

void cPlay::EraseFinishedShots() {
  std::erase_if(shots_, [](const std::unique_ptr<cShot>& sh) { return sh->bFinished; });
}

void cPlay::SteerShot(cShot& sh) {
  const std::int16_t* p = sh.rec.anMoveParam;
  const cChara* owner = FindChara(sh.nOwner);
  // The character a kind looks at now: the hero, the nearest of a force, or
  // the owner's target in the shot's second slot.
  auto nearest = [&](int force) -> const cChara* {
    const cChara* best = nullptr;
    double bestD = 0.0;
    const Point at = CentreOf(sh);
    // A force number outside the valid range is clamped. On equal distances, the character met
    // first in the list stays chosen.
    for (int id : forces_[static_cast<std::size_t>(std::clamp(force, 0, kForceCount - 1))]) {
      const cChara* c = FindChara(id);
      if (!c || !c->bPresent || c->bDying || c->bRemoved) continue;
      const Point q = CentreOf(*c);
      const double d = std::hypot(q.x - at.x, q.y - at.y);
      if (!best || d < bestD) best = c, bestD = d;
    }
    return best;
  };
  auto live = [](const cChara* c) { return c && c->bPresent && !c->bDying && !c->bRemoved ? c : nullptr; };
  // Kinds 1 and 4 look at the hero and kind 2 at the nearest character of force p[1]. Kinds 3 and
  // 6 look at the owner's target in slot nAimSlot2, clamped to 0..3.
  auto targetOf = [&](int kind) -> const cChara* {
    switch (kind) {
      case 1:
      case 4:
        return live(hero_.get());
      case 2:
        return nearest(p[1]);
      case 3:
      case 6:
        return owner
                   ? live(FindChara(owner->targets[static_cast<std::size_t>(std::clamp<int>(sh.rec.nAimSlot2, 0, 3))]))
                   : nullptr;
      default:
        return nullptr;
    }
  };
  // Only the direction turns toward the target's centre; the speed is kept. When the two centres
  // coincide, the velocity stays as it was.
  auto steerTo = [&](const cChara* t) {
    if (!t) return;
    const Point a = CentreOf(sh), b = CentreOf(*t);
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    if (d <= 0.0) return;
    sh.velX = sh.speed * (b.x - a.x) / d;
    sh.velY = sh.speed * (b.y - a.y) / d;
  };
  // The aim of kinds 1 to 3 allows for the auto-scroll as a launch aim does:
  // at a target that moves with the scroll, the shot flies straight at it
  // relative to the view, its velocity on the stage that plus the scroll.
  auto aimAt = [&](const cChara* t) {
    steerTo(t);
    // The scroll is added only when the shot does not ride the scroll itself, because
    // ProjectileStep already adds the scroll to such a shot. The speed is taken again so that
    // acceleration scales the combined velocity.
    if (!t || !t->rec.bScrollSync || sh.rec.bScrollSync) return;
    sh.velX += camX.SyncStep();
    sh.velY += camY.SyncStep();
    sh.speed = std::hypot(sh.velX, sh.velY);
  };
  const int kind = sh.nMoveKind;
  switch (kind) {
    case 1:
    case 2:
    case 3:
      // Kinds 1 to 3 aim once, on the exact tick at which distance p[0] is reached. With p[0] of 0
      // or less, that is the first sub-step.
      if (sh.nTicks == TickOfDistance(p[0], sh.speed)) aimAt(targetOf(kind));
      break;
    case 4:
    case 5:
    case 6:
    case 7: {
      const int from = TickOfDistance(p[0], sh.speed);
      const int until = p[1] <= 0 ? -1 : TickOfDistance(p[1], sh.speed);
      // Steering runs from the tick of distance p[0] up to, but not including, the tick of
      // distance p[1]. With p[1] of 0 or less it does not run at all.
      if (from < 0 || sh.nTicks < from || (until >= 0 && sh.nTicks >= until) || (until < 0 && p[1] <= 0)) break;
      if (kind == 5 || kind == 7) {
        const cChara* homed = sh.nHomed == kNoChara ? nullptr : live(FindChara(sh.nHomed));
        // Once its homed character is gone, kind 5 drops to kind 0 and no longer steers. Kind 7
        // instead homes on the nearest character of force p[2] again.
        if (!homed && sh.nHomed != kNoChara && kind == 5) {
          sh.nMoveKind = 0;  // the homed character is gone: steering stops
          break;
        }
        if (!homed) homed = nearest(p[2]);
        if (homed) sh.nHomed = homed->nId;
        steerTo(homed);
      } else {
        steerTo(targetOf(kind));
      }
      break;
    }
    case 8: {
      const int n = std::max(1, stage_.s.nSubSteps);
      const double amp = p[0] * 16.0;
      const double omega = p[1] * kDegree;
      // The phase counts sub-steps. It starts where the angle equals p[2] degrees, or that plus
      // 180 when the shot faces left. The cross vector is the unit perpendicular of the launch
      // velocity.
      if (!sh.bWaveStarted) {
        sh.bWaveStarted = true;
        const double start = sh.bFacesRight ? p[2] : p[2] + 180.0;
        // A wave speed of 0 never moves its phase: it starts at 0.
        sh.wavePhase = p[1] != 0 ? n * start / p[1] : 0.0;
        const double len = std::hypot(sh.velX, sh.velY);
        if (len > 0.0) sh.crossX = sh.velY / len, sh.crossY = -sh.velX / len;
      }
      const double angle = p[1] * sh.wavePhase / n * kDegree;
      // This is the sideways motion of amp x sin(angle). The first tick sets its speed per
      // sub-step (amp x omega x cos / n). Later ticks add its change (-amp x omega² x sin / n²).
      const double gain = sh.nTicks == 0 ? amp * omega * std::cos(angle) / n
                                         : -amp * omega * omega * std::sin(angle) / (static_cast<double>(n) * n);
      // A change that would flip a component's sign stops that component at 0 instead.
      auto add = [](double v, double d) {
        const double r = v + d;
        return (v > 0.0 && r < 0.0) || (v < 0.0 && r > 0.0) ? 0.0 : r;
      };
      sh.velX = add(sh.velX, gain * sh.crossX);
      sh.velY = add(sh.velY, gain * sh.crossY);
      sh.wavePhase += 1.0;
      // The phase wraps after n x 360 sub-steps, at which point the angle has turned p[1] full
      // circles.
      if (sh.wavePhase >= n * 360.0) sh.wavePhase -= n * 360.0;
      break;
    }
    case 9:
      // Once the shot has flown p[0] hbl, gravity starts pulling it each sub-step.
      if (sh.nTicks == TickOfDistance(p[0], sh.speed)) sh.bFalling = true;
      break;
    default:
      break;
  }
}

void cPlay::ProjectileStep(cShot& sh, int s) {
  const bool sync = sh.rec.bScrollSync != 0;
  // A scroll-synced shot moves with the camera each step. That share is kept out of velX and velY,
  // so steering and acceleration never see it.
  const double baseX = sync ? camX.SyncStep() : 0.0, baseY = sync ? camY.SyncStep() : 0.0;
  SteerShot(sh);
  // The speed never drops below 0. A shot whose velocity is zero stays still even as its speed
  // grows.
  if (sh.accel != 0.0) {
    const double len = std::hypot(sh.velX, sh.velY);
    sh.speed = std::max(0.0, sh.speed + sh.accel);
    if (len > 0.0) sh.velX *= sh.speed / len, sh.velY *= sh.speed / len;
  }
  if (sh.velX > 0.0) sh.bFacesRight = true;
  if (sh.velX < 0.0) sh.bFacesRight = false;
  ++sh.nTicks;
  // A life of 60 ends the shot on its 60th sub-step, and a life of 0 ends it on the first.
  if (sh.nLife >= 0 && --sh.nLife <= 0) {
    sh.bFinished = true;
    return;
  }
  if (sh.nTimer > 0 && --sh.nTimer == 0) {
    if (!sh.rec.bStopAtRange) {
      sh.bFinished = true;
      return;
    }
    // With bStopAtRange set, the shot halts where it is, and its steering and falling end.
    sh.velX = sh.velY = sh.speed = sh.accel = 0.0;
    sh.nMoveKind = 0;
    sh.bFalling = false;
  }
  if (sh.bFalling) sh.velY += stage_.s.dGravityPerStep;
  const double limit = stage_.s.dSpeedLimitPerStep;
  auto clamp = [limit](double v) { return limit > 0.0 ? std::clamp(v, -limit, limit) : v; };
  // Each component is clamped separately, scroll share included, and only when the limit is
  // positive.
  sh.stepY = clamp(baseY + sh.velY);
  sh.top += sh.stepY;
  sh.stepX = clamp(baseX + sh.velX);
  sh.left += sh.stepX;
  // The outside check runs only on sub-step 1. It uses rule 3 for player-side shots and rule 4 for
  // all others.
  if (s == 1 && OutsideRule(sh.Box(), sh.nSide == kSidePlayer ? 3 : 4)) {
    sh.bFinished = true;
    return;
  }
  if (!sh.rec.bPassBlocks && ShotTouchesBlock(sh)) sh.bFinished = true;
}

bool cPlay::ShotTouchesBlock(const cShot& sh) {
  const PlayRect b = sh.Box();
  auto steps = [](double from, double to) {
    std::vector<double> at;
    // The box is probed every 32 dots plus at its far edge. A box spanning 0..47 is probed at x 0,
    // 32 and 47.
    for (double v = from; v < to; v += 32.0) at.push_back(v);
    at.push_back(to);
    return at;
  };
  for (double y : steps(b.top, b.bottom))
    for (double x : steps(b.left, b.right))
      if (HitKind(map_.IndexAt(x, y), sh.nForce) != kHitNone) return true;
  return false;
}

int cPlay::AttackContacts() {
  const bool onScreenOnly = stage_.s.bContactsOnScreen != 0;
  int answer = 0;
  // A copy of each list met (a death takes the character out of its list),
  // made in one buffer for the whole pass.
  std::vector<int> ids;
  // Forces are taken in order, and a shot only meets characters of the other forces. The first
  // non-zero answer ends the pass, after finished shots are erased.
  for (int f = 0; f < kForceCount; ++f) {
    for (std::size_t i = 0; i < shots_.size(); ++i) {
      cShot& sh = *shots_[i];
      if (sh.nForce != f || sh.bFinished || (onScreenOnly && !OnScreen(sh.Box()))) continue;
      for (int g = 0; g < kForceCount && !sh.bFinished; ++g) {
        if (g == f) continue;
        const std::vector<int>& list = forces_[static_cast<std::size_t>(g)];
        ids.assign(list.begin(), list.end());
        for (int id : ids) {
          cChara* m = FindChara(id);
          if (!m || sh.bFinished) continue;
          answer = ShotHits(sh, *m);
          if (answer) {
            EraseFinishedShots();
            return answer;
          }
        }
      }
    }
  }
  EraseFinishedShots();
  return 0;
}

int cPlay::ShotHits(cShot& sh, cChara& m) {
  if (!m.bPresent || m.bDying || m.bRemoved || m.rec.nInvincible == 2) return 0;
  // A sword or a piercing shot hits each character at most once, using hitList.
  if (std::find(sh.hitList.begin(), sh.hitList.end(), m.nId) != sh.hitList.end()) return 0;
  const PlayRect box = sh.Box();
  if (!box.Overlaps(m.boxB)) return 0;
  const bool weighty = sh.HasHitValue();
  // During guard, a hit with power, impact or an item is refused. A hit carrying none of these
  // still fires the triggers.
  if (weighty && m.nGuard > 0) return 0;
  cChara* owner = FindChara(sh.nOwner);
  // A removed owner counts as gone: no reports are sent, and a sword's push takes the shot's own
  // facing.
  if (owner && owner->bRemoved) owner = nullptr;
  const bool reports = owner && sh.rec.bReportHit;
  Fire(m, kTrigShotHit, sh.nOwner);
  if (reports) Fire(*owner, kTrigChildContact, m.nId, sh.rec.nReportFlowId);

  long long p = sh.rec.nPower;
  // A positive power is reduced by the defence and clamped to 0..999999. A negative power passes
  // unchanged, so a power of -5 raises the HP by 5.
  if (p > 0) p = std::clamp(p - m.rec.nDefence, 0LL, 999999LL);
  const bool dead = ChangeHp(m, static_cast<int>(-p), false, true);
  AddHitEffect(sh.rec.nHitEffect, std::max<int>(1, sh.rec.nSizeHbl), box, m.boxB);
  // A sword pushes one unit in its owner's facing direction; a projectile pushes along its
  // velocity.
  double dx = sh.bSword ? ((owner ? owner->FacesRight() : sh.bFacesRight) ? 1.0 : -1.0) : sh.velX;
  double dy = sh.bSword ? 0.0 : sh.velY;
  ApplyImpact(m, sh.rec.nImpact, dx, dy);
  if (sh.rec.nPower != 0) {
    Fire(m, kTrigDamaged, sh.nOwner);
    if (reports) Fire(*owner, kTrigChildDamaged, m.nId, sh.rec.nReportFlowId);
  }
  if (sh.rec.nImpact != 0) {
    Fire(m, kTrigImpacted, sh.nOwner);
    if (reports) Fire(*owner, kTrigChildImpacted, m.nId, sh.rec.nReportFlowId);
  }
  int answer = 0;
  if (dead) {
    // A player-side death answers 2, and a computer death answers 1 when KillComputerChara agrees.
    if (m.PlayerSide())
      answer = 2;
    else if (KillComputerChara(m))
      answer = 1;
  } else {
    services_.PlaySound(7);
    if (weighty) {
      const StageSettings& s = stage_.s;
      // The guard setting is multiplied by the sub-step count to give sub-steps.
      m.nGuard = (m.PlayerSide() ? s.nPlayerGuard : s.nComputerGuard) * s.nSubSteps;
    }
  }
  // Swords and piercing shots stay and remember the character; any other shot ends on its first
  // hit.
  if (sh.bSword || sh.Pierces(m.IsBlockChara()))
    sh.hitList.push_back(m.nId);
  else
    sh.bFinished = true;
  if (answer) return answer;
  // The item goes to the hero only when no death answer is pending, and a non-zero answer from
  // GiveItem is passed on.
  if (sh.rec.nItemKind != kPaletteNone && hero_) {
    const int r = GiveItem(PaletteItem(sh.rec.nItemKind, sh.rec.nItemIndex), *hero_);
    if (r) return r;
  }
  return 0;
}

void cPlay::ShotsAgainstEachOther() {
  // Only a pair with a shootable shot in it can end a shot. The pairs are met
  // in the order of a walk over every pair (i, then j), but a shot that is
  // not shootable only meets the shootable ones: the work grows with the
  // shots times the shootable shots, not with the shots squared.
  std::vector<std::size_t> shootable;
  for (std::size_t i = 0; i < shots_.size(); ++i)
    if (shots_[i]->rec.bShootable) shootable.push_back(i);
  auto meet = [](cShot& p, cShot& q) {
    // Only a pair with p's force below q's force meets, so each pair of different forces is taken
    // once and shots of the same force never clash.
    if (p.nForce >= q.nForce || p.bFinished || q.bFinished) return;
    if (!p.rec.bShootable && !q.rec.bShootable) return;
    if (!p.Box().Overlaps(q.Box())) return;
    if (p.rec.bShootable && q.rec.bShootable) {
      // When both are shootable, the lower vanish value ends: 2 against 5 ends the first shot, and
      // equal values end both.
      if (p.rec.nVanish <= q.rec.nVanish) p.bFinished = true;
      if (q.rec.nVanish <= p.rec.nVanish) q.bFinished = true;
    } else {
      (p.rec.bShootable ? p : q).bFinished = true;
    }
  };
  if (!shootable.empty()) {
    for (std::size_t i = 0; i < shots_.size(); ++i) {
      cShot& p = *shots_[i];
      if (p.rec.bShootable) {
        for (std::size_t j = 0; j < shots_.size(); ++j) meet(p, *shots_[j]);
      } else {
        for (std::size_t j : shootable) meet(p, *shots_[j]);
      }
    }
  }
  EraseFinishedShots();
}
