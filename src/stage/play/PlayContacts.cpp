// Statuses, damage, impact and guard times, contacts between characters,
// death and removal, targets, and the requests commands hand to characters.
#include <algorithm>
#include <cmath>

#include "data/Database.hpp"
#include "stage/play/Play.hpp"

void cPlay::Fire(cChara& c, int trigger, int otherId, int flowFilter) {
  if (flows.Fire) flows.Fire(*this, c, trigger, otherId, flowFilter);
}

// Returns true only when HP ends at 0. A loss or a zero change is refused on an invincible
// character unless ignoreInvincible is set. A gain is cut to the room left below the maximum: with
// max 100 and hp 90, a gain of 30 adds 10, and the gauge shows that 10.
bool cPlay::ChangeHp(cChara& c, int a, bool ignoreInvincible, bool showGauge) {
  if (a <= 0 && !ignoreInvincible && c.rec.nInvincible != 0) return false;
  int maxHp = std::max(0, c.rec.nMaxHp);
  if (a > 0) a = std::min(a, std::max(0, maxHp - c.hp));
  // The sum is taken in long long, so a very large loss cannot overflow before it is clamped to
  // 0..max.
  c.hp = static_cast<int>(std::clamp(static_cast<long long>(c.hp) + a, 0LL, static_cast<long long>(maxHp)));
  // A death shows no gauge.
  if (c.hp == 0) return true;
  if (showGauge) ShowHpGauge(c, a);
  return false;
}

void cPlay::ShowHpGauge(cChara& c, int a) {
  if (a == 0) return;
  // A maximum HP of 0 has no gauge to scale to.
  const int maxHp = std::max(0, c.rec.nMaxHp);
  // The gauge shows for 120 frames, with the bar and the change both on a 0–50 scale. With hp 30
  // of 60 the bar is 25, and a change of -12 shows as -10.
  c.nGaugeFrames = 120;
  c.nGaugeBar = maxHp > 0 ? c.hp * 50 / maxHp : 0;
  c.nGaugeChange = maxHp > 0 ? static_cast<int>(static_cast<long long>(a) * 50 / maxHp) : 0;
}

// Returns whether d died. A positive power is lowered by d's defence and held in 0..999999. Zero
// or negative power passes unchanged, so a negative body power becomes a gain of HP.
bool cPlay::BodyAttack(cChara& d, const cChara& a) {
  long long p = a.rec.nBodyPower;
  if (p > 0) p = std::clamp(p - d.rec.nDefence, 0LL, 999999LL);
  bool dead = ChangeHp(d, static_cast<int>(-p), false, true);
  AddHitEffect(a, d);
  const StageSettings& s = stage_.s;
  // The attacker's vertical speed counts toward the impact only when it flies or falls faster than
  // 8 × sub-steps × per-step gravity; otherwise the push is horizontal only.
  double dy = (a.Flying() || a.vy > 8 * s.nSubSteps * s.dGravityPerStep) ? a.vy : 0.0;
  ApplyImpact(d, a.rec.nBodyImpact, a.vx, dy);
  return dead;
}

// The impact k moves toward zero by the resistance r, stops at zero and is capped at ±20: k 15
// with r 5 gives 10, and k -3 with r 5 gives 0. It is then split over dx and dy by their share of
// |dx|+|dy|: dx 3, dy -1 and e 8 give parts 6 and -2.
void cPlay::ApplyImpact(cChara& d, int k, double dx, double dy) {
  int r = d.rec.nImpactResist;
  int e = 0;
  if (k >= 0)
    e = k - r >= 0 ? std::min(k - r, 20) : 0;
  else
    e = k + r <= 0 ? std::max(k + r, -20) : 0;
  double sum = std::abs(dx) + std::abs(dy);
  if (e == 0 || sum == 0.0) return;
  const int n = stage_.s.nSubSteps;
  // Each part keeps its sign and becomes (sqrt(1 + 128·n·|part|) − 1) / (2n). With one sub-step, a
  // part of 10 gives (sqrt(1281) − 1) / 2, about 17.4.
  auto forced = [n](double part) {
    if (part == 0.0) return 0.0;
    return std::copysign((std::sqrt(1 + 128.0 * n * std::abs(part)) - 1) / (2.0 * n), part);
  };
  d.forcedVx = forced(dx * e / sum);
  d.forcedVy = forced(dy * e / sum);
  // Inertia and vertical speed that point against the new forced speed are zeroed, so they cannot
  // cancel the push. Values within 1e-8 of zero count as having no direction.
  auto opposite = [](double a, double b) { return std::abs(a) > 1e-8 && std::abs(b) > 1e-8 && (a > 0) != (b > 0); };
  if (opposite(d.inertiaX, d.forcedVx)) d.inertiaX = 0.0;
  if (opposite(d.inertiaY, d.forcedVy)) d.inertiaY = 0.0;
  if (opposite(d.vy, d.forcedVy)) d.vy = 0.0;
  d.bKnockedBack = true;
}

// The character is guarded while its general guard time runs, or while the attacker's id is still
// in its recent attackers list.
bool cPlay::IsGuarded(const cChara& c, int attackerId) const {
  if (c.nGuard > 0) return true;
  return std::any_of(c.attackers.begin(), c.attackers.end(),
                     [&](const GuardEntry& g) { return g.nId == attackerId; });
}

// Guard times come from the settings per side and are multiplied into sub-steps. Dropping the old
// entry first keeps at most one entry per attacker, and a repeat time of 0 adds none.
void cPlay::Guard(cChara& c, int attackerId) {
  const StageSettings& s = stage_.s;
  bool player = c.PlayerSide();
  c.nGuard = (player ? s.nPlayerGuard : s.nComputerGuard) * s.nSubSteps;
  int repeat = (player ? s.nPlayerRepeatGuard : s.nComputerRepeatGuard) * s.nSubSteps;
  std::erase_if(c.attackers, [&](const GuardEntry& g) { return g.nId == attackerId; });
  if (repeat > 0) c.attackers.push_back({attackerId, repeat});
}

// When the attacker reports to a summoner that is found, the touched character is told the
// summoner's id. The summoner then gets the child trigger naming the touched character, filtered
// to the attacker's report flow. Damage and impact are reported separately, each only when the
// attacker has that value.
void cPlay::ReportHit(cChara& d, const cChara& a) {
  cChara* summoner = a.bSummonerReport ? FindChara(a.nSummoner) : nullptr;
  int named = summoner ? summoner->nId : a.nId;
  if (a.rec.nBodyPower != 0) {
    Fire(d, kTrigDamaged, named);
    if (summoner) Fire(*summoner, kTrigChildDamaged, d.nId, a.nReportFlow);
  }
  if (a.rec.nBodyImpact != 0) {
    Fire(d, kTrigImpacted, named);
    if (summoner) Fire(*summoner, kTrigChildImpacted, d.nId, a.nReportFlow);
  }
}

// Tests box A overlap for each pair of characters from two different forces, with forces taken in
// index order. Returns 0 when nothing ends, 1 as soon as killing a computer character returns
// true, or 2 once a player-side character has died. A player-side death still lets its pair finish
// before the return.
int cPlay::CharaContacts() {
  const bool onScreenOnly = stage_.s.bContactsOnScreen != 0;
  // Whether a character takes part is checked again for each pair, because an earlier pair may
  // have killed it.
  auto takesPart = [&](const cChara* c) {
    return c && c->bPresent && !c->bDying && !c->bRemoved && !c->IsBlockChara() &&
           (!onScreenOnly || OnScreen(c->Body()));
  };
  int answer = 0;
  for (int i = 0; i < kForceCount; ++i) {
    for (int j = i + 1; j < kForceCount; ++j) {
      if (forces_[i].empty() || forces_[j].empty()) continue;
      // Copies: a death below takes a character out of its list.
      std::vector<cChara*> listI, listJ;
      for (int id : forces_[i])
        if (cChara* c = FindChara(id); takesPart(c)) listI.push_back(c);
      for (int id : forces_[j])
        if (cChara* c = FindChara(id); takesPart(c)) listJ.push_back(c);
      // List j by the left edge of box A, so that each O looks only at the
      // characters near it; the pairs are still taken in list order.
      std::vector<std::size_t> byLeft(listJ.size());
      // Using the widest box A in list j, any box whose left edge lies at least widest+1 dots left
      // of o's left edge cannot reach o, so the search starts past those boxes.
      double widest = 0;
      for (std::size_t k = 0; k < listJ.size(); ++k) {
        byLeft[k] = k;
        widest = std::max(widest, listJ[k]->boxA.right - listJ[k]->boxA.left);
      }
      std::sort(byLeft.begin(), byLeft.end(),
                [&](std::size_t a, std::size_t b) { return listJ[a]->boxA.left < listJ[b]->boxA.left; });
      std::vector<std::size_t> near;
      for (cChara* o : listI) {
        near.clear();
        auto from = std::lower_bound(byLeft.begin(), byLeft.end(), o->boxA.left - widest - 1,
                                     [&](std::size_t k, double x) { return listJ[k]->boxA.left < x; });
        for (auto it = from; it != byLeft.end() && listJ[*it]->boxA.left <= o->boxA.right; ++it) near.push_back(*it);
        // Sorting the candidate indices back into list order gives the same pair order as a full
        // scan of list j.
        std::sort(near.begin(), near.end());
        for (std::size_t k : near) {
          cChara* q = listJ[k];
          if (!takesPart(o) || !takesPart(q) || !o->boxA.Overlaps(q->boxA)) continue;
          // sides[0] has o touched by q and sides[1] the reverse. Each side is skipped when the
          // touched character guards against the toucher.
          struct Side {
            cChara* touched;
            cChara* toucher;
            bool hit = false, dead = false;
          } sides[2] = {{o, q}, {q, o}};
          for (Side& s : sides) {
            if (IsGuarded(*s.touched, s.toucher->nId)) continue;
            cChara* summoner = s.toucher->bSummonerReport ? FindChara(s.toucher->nSummoner) : nullptr;
            Fire(*s.touched, kTrigContact, summoner ? summoner->nId : s.toucher->nId);
            if (summoner) Fire(*summoner, kTrigChildContact, s.touched->nId, s.toucher->nReportFlow);
            // The contact trigger fires for any unguarded touch, but only a toucher with body
            // power or impact deals a hit.
            if (s.toucher->rec.nBodyPower != 0 || s.toucher->rec.nBodyImpact != 0) {
              s.dead = BodyAttack(*s.touched, *s.toucher);
              s.hit = true;
            }
          }
          // Hit reports come after both sides have taken damage, and a single sound plays for the
          // pair.
          for (Side& s : sides)
            if (s.hit) ReportHit(*s.touched, *s.toucher);
          if (sides[0].hit || sides[1].hit) services_.PlaySound(7);
          // A survivor starts guarding against its toucher. A player-side death only sets the
          // answer, and a computer death goes through KillComputerChara.
          for (Side& s : sides) {
            if (!s.hit) continue;
            if (!s.dead) {
              Guard(*s.touched, s.toucher->nId);
            } else if (s.touched->PlayerSide()) {
              answer = 2;
            } else if (KillComputerChara(*s.touched)) {
              return 1;
            }
          }
          if (answer) return answer;
        }
      }
    }
  }
  return answer;
}

bool cPlay::KillComputerChara(cChara& c) {
  services_.PlaySound(9);
  return Die(c);
}

// Returns true when the death ends the play at once: when giving the carried item answers 1, or
// when an end request of 1 is set. The died trigger fires and the flows run one tick before the
// score is added.
bool cPlay::Die(cChara& c) {
  Fire(c, kTrigDied);
  if (flows.RunTick) flows.RunTick(*this, c, true);
  AddScore(c.rec.nScore);
  // Only a computer character whose carried item index lies inside the stage's item list gives
  // that item to the hero.
  if (!c.bHero && c.rec.nCarriedItem >= 0 && c.rec.nCarriedItem < static_cast<int>(stage_.items.size())) {
    const int r = GiveItem(&stage_.items[static_cast<std::size_t>(c.rec.nCarriedItem)], *hero_);
    if (r == 1) return true;
    if (r == 2) bHpCheckRequest = true;  // the hero dies at the next sub-step
  }
  if (nEndRequest == 1) return true;
  // The force is clamped to 0..7 so that it always names one of the eight force lists.
  auto& list = forces_[static_cast<std::size_t>(std::clamp<int>(c.Force(), 0, 7))];
  std::erase(list, c.nId);
  c.bDying = true;
  StartCharaEffect(c.effect, db_.charaEffects, c.rec.nDeathEffect, c.rec.nDeathEffectValue, false);
  // The hero is never removed here; its death frames start counting from 0 instead.
  if (c.bHero) {
    c.nDeathFrames = 0;
  } else if (!c.effect.Running()) {
    // Without a death effect the character leaves at once; with one, when
    // the effect has run.
    Remove(c);
  }
  return false;
}

// Does nothing for the hero or for a character already removed. Clears each target, summoner and
// ride reference to this id held by the hero or any listed character. The object stays in charas_
// until EraseRemoved.
void cPlay::Remove(cChara& c) {
  if (c.bRemoved || c.bHero) return;
  c.bRemoved = true;
  c.bPresent = c.bVisible = c.bActive = false;
  std::erase(forces_[static_cast<std::size_t>(std::clamp<int>(c.Force(), 0, 7))], c.nId);
  auto unlink = [&](cChara& o) {
    for (int& t : o.targets)
      if (t == c.nId) t = kNoChara;
    if (o.nSummoner == c.nId) o.nSummoner = kNoChara;
    if (o.nRideTarget == c.nId) {
      o.nRideTarget = kNoChara;
      o.bRiding = false;
    }
  };
  unlink(*hero_);
  for (auto& o : charas_) unlink(*o);
}

// Drops removed characters and nulls their entries in byId_, which is indexed by character id.
void cPlay::EraseRemoved() {
  std::erase_if(charas_, [&](const std::unique_ptr<cChara>& c) {
    if (!c->bRemoved) return false;
    byId_[static_cast<std::size_t>(c->nId)] = nullptr;
    return true;
  });
}

// Slots outside 0..kTargetSlots-1 are ignored, and the id is stored as given, kNoChara included.
void cPlay::SetTarget(cChara& holder, int slot, int targetId) {
  if (slot < 0 || slot >= kTargetSlots) return;
  holder.targets[static_cast<std::size_t>(slot)] = targetId;
}

// The size factor is set to k in 1..10. The character moves left by half a unit width and up by
// the unit height less the box offset, per step of size. From size 1 to 2, with width 32 and dy 0,
// it moves 16 left and 32 up. The boxes are rebuilt before the rectangles.
void cPlay::ChangeSize(cChara& c, int k) {
  k = std::clamp(k, 1, 10);
  int k0 = std::clamp<int>(c.rec.nSize, 1, 10);
  int w1 = c.bodyShape.w / k0, dy1 = c.bodyShape.dy / k0;
  c.left -= (k - k0) * (w1 / 2);
  c.top -= (k - k0) * (32 - dy1);
  c.rec.nSize = static_cast<std::int8_t>(k);
  SetupBoxes(c);
  c.UpdateRects();
}

// Whenever asked, the hero's position is saved, even if the state does not change. A real change
// arms the hero's restore if asked, starts a 2 sub-step grace and rebuilds the boxes. A change to
// 0 clears all speeds.
void cPlay::SetFlying(cChara& c, int flying, bool savePosition, bool armRestore) {
  flying = std::clamp(flying, 0, 3);
  if (c.bHero && savePosition) {
    c.bGraceSaved = true;
    c.graceLeft = c.left;
    c.graceTop = c.top;
  }
  if (flying == c.rec.nFlying) return;
  if (c.bHero && armRestore) c.bGraceRestore = true;
  c.rec.nFlying = static_cast<std::int8_t>(flying);
  c.nGrace = 2;
  SetupBoxes(c);
  c.UpdateRects();
  if (flying == 0) c.vx = c.vy = c.inertiaX = c.inertiaY = c.forcedVx = c.forcedVy = 0.0;
}

// Starting a jump ends any ride.
void cPlay::StartJump(cChara& c, double heightDots) {
  c.vy = JumpSpeed(c, heightDots);
  c.bJumping = c.bInJump = true;
  c.bRiding = false;
  c.nRideTarget = kNoChara;
}
