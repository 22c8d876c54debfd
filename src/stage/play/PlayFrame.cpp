// One play frame: the sub-steps in their order, the time counter, the hero's
// death and what follows it, the results of a cleared stage.
#include <algorithm>

#include "core/Log.hpp"
#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "stage/play/Play.hpp"

namespace {

// What a sub-step ended with.
enum StepEnd { kStepGoOn = 0, kStepStageEnd, kStepDeath, kStepEndFrame };

// Turns a hero death cause into the line handed to services_.Report; a cause not listed here gives
// an empty string.
const char* DeathLine(int cause) {
  switch (cause) {
    case kDeadWall: return "Dead 1";
    case kDeadFellOut: return "Dead 2";
    case kDeadViewBottom: return "Dead 3";
    case kDeadBlock: return "Dead 4";
    case kDeadViewBottom2: return "Dead 5";
    case kDeadSqueezed: return "Dead SP";
    case kDeadCrushed: return "Dead 6";
    case kDeadPushedX: return "Dead 7";
    case kDeadPushedY: return "Dead 8";
    case kDeadSqueezedAfter: return "Dead 9";
    default: return "";
  }
}

}  // namespace

// Runs one frame and tells the caller how it ended. First come the frame-start flow for the hero
// and every character not dying, and the frame and time counters. Then the sub-steps run in order
// unless time is up, then the hero's death if one was called for. Last come the animations and
// effects, which advance even in a frame whose sub-steps were cut short.
PlayOutcome cPlay::Tick(const PADSTATE& pad) {
  if (!hero_) return PlayOutcome::kPlaying;  // not set up
  pad_ = pad;
  // Read before the sub-steps, so a death that starts in this frame does not count toward its end
  // until the next frame.
  const bool dyingBefore = HeroDying();
  if (flows.FrameStart) {
    flows.FrameStart(*this, *hero_);
    for (auto& c : charas_)
      if (!c->bDying) flows.FrameStart(*this, *c);
  }
  ++nFramesSinceSetup;
  // The clear time counts 100 units per 60 frames: after 6 frames it is 600 / 60 = 10. Once it
  // reaches 599999 the frame count stops too.
  if (nClearTime <= 599998) {
    ++nPlayFrames;
    nClearTime = static_cast<int>(std::min(static_cast<long long>(nPlayFrames) * 100 / 60, 599999LL));
  }
  CountTime();
  // Time up with the hero not yet dying skips every sub-step and goes straight to the death below.
  bool deathStop = bTimeUp && !HeroDying();
  if (!deathStop) {
    // The hold-draw flags start each frame cleared; a sub-step may set them again.
    hero_->bHoldDrawX = hero_->bHoldDrawY = false;
    for (auto& c : charas_) c->bHoldDrawX = c->bHoldDrawY = false;
    // Sub-steps run from 1 to nSubSteps. Removed characters leave the list after each one, so the
    // next sub-step never meets them; an end-frame result skips only the rest of the sub-steps.
    for (int s = 1; s <= stage_.s.nSubSteps; ++s) {
      int end = RunSubStep(s);
      EraseRemoved();
      if (end == kStepStageEnd) {
        ComputeResults();
        return PlayOutcome::kStageClear;
      }
      if (end == kStepDeath) {
        deathStop = true;
        break;
      }
      if (end == kStepEndFrame) break;
    }
  }
  // A death called for by a sub-step or by time up is carried out once, when the hero is not dying
  // already; if Die returns true the frame ends as a cleared stage with its results.
  if (deathStop && !HeroDying()) {
    services_.PlaySound(8);
    if (Die(*hero_)) {
      ComputeResults();
      return PlayOutcome::kStageClear;
    }
  }
  AdvanceAnimations();
  // Taken before AdvanceEffects, so the frame in which the hero's death effect finishes is not yet
  // counted toward the death's end.
  const bool heroEffectRan = hero_->effect.Running();
  AdvanceEffects();
  if (dyingBefore && !heroEffectRan) {
    // The death is over nFps + 1 drawn frames after its death effect ended,
    // or after the frame it began in when it has none.
    if (++hero_->nDeathFrames == FrameRate() + 1) return PlayOutcome::kHeroDeathOver;
  }
  return PlayOutcome::kPlaying;
}

// Runs every frame: every 60 frames the counter wraps to 0, and only then, and only while
// bTimeCounts is set, does one unit of time go. The new time is capped at 999, so 1500 left
// becomes 999 at the next count. At 0 the time stays 0 and bTimeUp is set; above 0 but at or below
// nTimeWarning each count plays the warning sound.
void cPlay::CountTime() {
  if (++nTimeCounter < 60) return;
  nTimeCounter = 0;
  if (!bTimeCounts) return;
  nTimeLeft = std::min(nTimeLeft - 1, 999);
  if (nTimeLeft <= 0) {
    nTimeLeft = 0;
    bTimeUp = true;
  } else if (nTimeLeft <= stage_.s.nTimeWarning) {
    services_.PlaySound(13);
  }
}

// One sub-step s, counted from 1, in this order: appearance, the block character list, lives, the
// HP check, the per-sub-step reset and the camera. Then block characters, hero and other
// characters move, then shots, the removal rules and the contacts. Returns a StepEnd value; any
// non-zero end stops the sub-step where it is.
int cPlay::RunSubStep(int s) {
  nSubStep = s;
  ++nSubStepCount;
  AppearancePass();
  ItemAppearance();
  // The list is rebuilt each sub-step and stays unsorted while the block characters themselves
  // move, so their searches scan the whole list; it is sorted once they have moved.
  blockCharas_.clear();
  blockCharasSorted_ = false;
  for (auto& c : charas_)
    if (c->IsBlockChara()) blockCharas_.push_back(c.get());
  // Lives of characters and items count down only while the hero is not dying.
  if (!HeroDying()) {
    CountLives();
    CountItemLives();
  }
  if (bHpCheckRequest) {
    // A non-zero result, stage end or hero death, ends the sub-step before anything moves.
    if (int r = HpCheck()) return r;
  }
  StartSubStep(*hero_);
  for (auto& c : charas_) StartSubStep(*c);
  camX.Advance();
  camY.Advance();

  // Block characters, then the hero, then the other characters.
  auto runOthers = [&](bool blockCharas) -> int {
    // The count is taken before the loop: a character added while it runs is not moved until the
    // next sub-step.
    std::size_t n = charas_.size();
    for (std::size_t i = 0; i < n; ++i) {
      cChara& c = *charas_[i];
      if (c.IsBlockChara() != blockCharas || !c.bPresent || !c.bActive || c.bDying || c.bRemoved) continue;
      Fire(c, kTrigAlways);
      // A character whose tick reports it done is killed unless the tick removed it; killing a
      // computer character can end the stage.
      if (TickChara(c, false)) {
        if (c.bRemoved) continue;
        if (KillComputerChara(c)) return kStepStageEnd;
        continue;
      }
      // MoveOther gives 1 for a death, which may end the stage, and 2 for leaving the world, which
      // only removes the character.
      int r = MoveOther(c);
      if (r == 1 && KillComputerChara(c)) return kStepStageEnd;
      if (r == 2) Remove(c);
    }
    return kStepGoOn;
  };
  // The hero moves after the block characters, so it probes them where they now stand; a dying
  // hero moves nothing here and only the shots go on.
  if (!HeroDying()) {
    if (int r = runOthers(true)) return r;
    SortBlockCharas();
    cChara& h = *hero_;
    Fire(h, kTrigAlways);
    // A hero that the tick reports dead dies with cause kAlive, so no death line is reported.
    if (TickChara(h, false)) {
      nHeroDeathCause = kAlive;
      return kStepDeath;
    }
    // nEndRequest 1 ends the stage and 2 kills the hero, without setting a death cause or
    // reporting a line.
    if (nEndRequest == 1) return kStepStageEnd;
    if (nEndRequest == 2) return kStepDeath;
    StandingEffect(h);
    int cause = MoveHero(h);
    // A negative cause comes from a push into a block during the grace and ends this frame's
    // sub-steps without a death.
    if (cause < 0) return kStepEndFrame;
    if (cause != kAlive) {
      nHeroDeathCause = cause;
      services_.Report(DeathLine(cause));
      return kStepDeath;
    }
    if (int r = runOthers(false)) return r;
  }
  MoveShots(s);
  // Removal rules run only on the first sub-step of a frame.
  if (s == 1) {
    ApplyRemovalRules();
    ApplyItemRemovalRule();
  }
  if (!HeroDying()) {
    // Attack objects, items: 1 ends the stage, 2 the hero died.
    auto ended = [&](int r) {
      if (r == 2) nHeroDeathCause = kAlive;
      return r == 1 ? kStepStageEnd : r == 2 ? kStepDeath : kStepGoOn;
    };
    if (int r = ended(StandingItem(*hero_))) return r;
    // subStepMask is indexed from 0 for sub-step s; a sub-step beyond its size makes no attack
    // contacts.
    const std::size_t marked = static_cast<std::size_t>(s - 1);
    if (marked < subStepMask.size() && subStepMask[marked]) {
      if (int r = ended(AttackContacts())) return r;
    }
    // Here 2 is a crush by a character: the cause and line are set, unlike the other deaths in
    // this block, which leave kAlive.
    int r = CharaContacts();
    if (r == 1) return kStepStageEnd;
    if (r == 2) {
      nHeroDeathCause = kDeadCrushed;
      services_.Report(DeathLine(kDeadCrushed));
      return kStepDeath;
    }
    ShotsAgainstEachOther();
    if (int e = ended(ItemPickUp())) return e;
  }
  return kStepGoOn;
}

// Clears the request first. Whether the hero dies is judged before the characters are handled. A
// character killed here that ends the stage returns before that hero death is looked at.
// Characters flagged bRemove go without dying; others with hp of 0 or less are killed.
int cPlay::HpCheck() {
  bHpCheckRequest = false;
  const bool heroDies = !HeroDying() && hero_->hp <= 0;
  for (std::size_t i = 0; i < charas_.size(); ++i) {
    cChara& c = *charas_[i];
    if (c.bRemoved || c.bDying) continue;
    if (c.bRemove)
      Remove(c);
    else if (c.hp <= 0 && KillComputerChara(c))
      return kStepStageEnd;
  }
  if (!heroDies) return kStepGoOn;
  nHeroDeathCause = kAlive;
  return kStepDeath;
}

// Resets the tick's movement before the tick flow: vx always, vy only for flying characters, so a
// walker keeps its fall speed. A scroll-synced character starts with the camera's step. The grace
// counts down here and clears its saved and restore flags as it reaches 0. Returns true when the
// flow says so, when the character was removed, or when its hp is 0 or less.
bool cPlay::TickChara(cChara& c, bool dying) {
  c.vx = 0.0;
  if (c.Flying()) c.vy = 0.0;
  if (c.rec.bScrollSync) {
    c.vx = camX.SyncStep();
    if (c.Flying()) c.vy = camY.SyncStep();
  }
  c.bStopped = false;
  c.bDecelX = c.bDecelY = true;
  c.bMovedByCmd = false;
  if (c.bHero) c.bJumpedThisTick = false;
  if (c.nGrace > 0 && --c.nGrace == 0) c.bGraceSaved = c.bGraceRestore = false;
  if (flows.RunTick && flows.RunTick(*this, c, dying)) return true;
  if (c.bRemoved) return true;
  // With no move command and no inertia the basic animation falls back to standing or flying.
  if (!c.bMovedByCmd && c.inertiaX == 0.0 && c.inertiaY == 0.0) SetBasicAnim(c, c.Flying() ? kAnimFly : kAnimStand);
  // A hero whose jump command did not run this tick loses its held-jump count and may start a new
  // jump.
  if (c.bHero && !c.bJumpedThisTick) {
    c.nJumpCount = 0;
    c.bJumpReady = true;
    c.bHeadBump = false;
  }
  return c.hp <= 0;
}

// Each sub-step takes one from nLife; a character goes when it falls below 0, so a life of 3 lasts
// 4 sub-steps.
void cPlay::CountLives() {
  for (auto& c : charas_) {
    if (c->bRemoved || c->nLife == kEndlessLife) continue;
    if (--c->nLife < 0) Remove(*c);
  }
}

// Guard and attacker counters go down and spent attacker entries are dropped. The contact flags
// are cleared so Squeezed sees only this sub-step's contacts. The previous position is kept for
// the moves that follow.
void cPlay::StartSubStep(cChara& c) {
  if (c.nGuard > 0) --c.nGuard;
  for (auto& g : c.attackers) --g.nLeft;
  std::erase_if(c.attackers, [](const GuardEntry& g) { return g.nLeft <= 0; });
  c.contactLeft = c.contactRight = c.contactTop = c.contactBottom = false;
  c.prevLeft = c.left;
  c.prevTop = c.top;
  if (c.bHero) c.nPrevStandCell = c.nStandCell;
}

// True when the rectangle lies beyond any enabled side of the area rule. The view is 640 by 480
// dots from the camera positions, widened on each side by its margin in 32-dot blocks. With bLeft
// and a margin of 2, a body whose right edge is left of camX.pos - 64 is outside.
bool cPlay::OutsideRule(const PlayRect& c, int rule) const {
  const cStageArea& a = stage_.areas[static_cast<std::size_t>(rule)];
  return (a.bLeft && c.right < camX.pos - a.nMargin[0] * 32.0) ||
         (a.bRight && c.left >= camX.pos + 640 + a.nMargin[1] * 32.0) ||
         (a.bTop && c.bottom < camY.pos - a.nMargin[2] * 32.0) ||
         (a.bBottom && c.top >= camY.pos + 480 + a.nMargin[3] * 32.0);
}

void cPlay::ApplyRemovalRules() {
  for (auto& c : charas_) {
    // Rule 0 is for ordinary characters, rule 1 for block characters; items use rule 2.
    int rule = c->IsBlockChara() ? 1 : 0;
    if (!c->bRemoved && removalRuleOn[static_cast<std::size_t>(rule)] && OutsideRule(c->Body(), rule)) Remove(*c);
  }
}

// Results take the time left only when time counts. The total score is read before the stage is
// added, so the extra lives come from the step between the old and new total. Each extra life adds
// one, up to 99, and plays its sound even at the cap. When waits are taken, each also shows a
// pop-up over the hero and waits kPopUpFrames frames before removing it by its serial.
void cPlay::ComputeResults() {
  services_.PlaySound(14);
  const int oldTotal = progress_.nTotalScore;
  results = {nScore, bTimeCounts ? nTimeLeft : 0, nClearTime, hero_->hp, hero_->sp};
  AddStageToRun(progress_, results);
  int extra = ExtraLivesForScore(sys_, oldTotal, progress_.nTotalScore, progress_.lives);
  for (int i = 0; i < extra; ++i) {
    progress_.lives = std::min(progress_.lives + 1, 99);
    services_.PlaySound(15);
    if (!services_.TakesWaits()) continue;
    // The icon rises above the hero while the play waits for it.
    const int serial = ShowPopUp(kMsgIconPopUp, *hero_);
    messages.back().bStops = true;
    WaitRequest popUp;
    popUp.nTimedFrames = kPopUpFrames;
    services_.WaitModal(popUp);
    std::erase_if(messages, [&](const MsgWindow& m) { return m.nSerial == serial; });
  }
}

// A single stage or endless lives retries at no cost; with no lives left the game is over;
// otherwise one life pays for the retry.
AfterDeath cPlay::HeroDeathOver() {
  if (bSingleStage || progress_.lives == kEndlessLives) return AfterDeath::kRetry;
  if (progress_.lives <= 0) return AfterDeath::kGameOver;
  --progress_.lives;
  return AfterDeath::kRetry;
}
