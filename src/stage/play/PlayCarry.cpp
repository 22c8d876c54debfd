// The hero's values carried from a cleared stage into the next: stored in the
// play record when the cleared stage carries them, applied by a stage that
// takes them, released by a death as the project says. Each of the 25 values
// has a held switch (the play record's general values); the record part of
// them travels in the play record's kept hero, the five plain values beside it.
// A hero that leaves a stage for the next one is carried there whole.
#include <algorithm>
#include <memory>

#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "stage/play/Play.hpp"

namespace {

enum CarriedValue {
  kCarryPicture = 0, kCarryAnimSet, kCarryLayer, kCarryTransparent, kCarryEffect, kCarryFixedFacing, kCarryFlying,
  kCarryInvincible, kCarrySize, kCarryScrollSync, kCarrySight, kCarryHp, kCarrySp, kCarryMaxHp, kCarryMaxSp,
  kCarryBoxA, kCarryBodyPower, kCarryBodyImpact, kCarryDefence, kCarryImpactResist, kCarryStopEase, kCarryFlags,
  kCarryTime, kCarryLives, kCarryMusic,
};

bool FlagOn(const std::vector<std::uint8_t>& flags, int i) {
  return i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] != 0;
}

// The play record's kept hero, made on first use.
HeroStock& FirstStock(GameProgress& p) {
  if (p.heroStock.empty()) p.heroStock.emplace_back();
  return p.heroStock.front();
}

// The kept hero that holds the carried values. Its record is a fresh copy
// each time it is to change: copies of the play record taken earlier (a
// replay's start) keep the record they were taken with.
HeroStock& KeptHero(GameProgress& p) {
  HeroStock& h = FirstStock(p);
  auto old = std::dynamic_pointer_cast<cStageChara>(h.chara);
  h.chara = old ? std::make_shared<cStageChara>(*old) : std::make_shared<cStageChara>();
  return h;
}

// The hero's record as it is now: its look and its flows may have been
// changed by commands (the flows are kept beside the record in play).
cStageChara RecordNow(const cChara& h) {
  cStageChara now = h.rec;
  now.flows = h.flows.list;
  now.nPictureSource = static_cast<std::int8_t>(h.nPictureSource);
  now.nPicture = static_cast<std::int16_t>(h.nPicture);
  now.nGraphicOffset = static_cast<std::int16_t>(h.nGraphicOffset);
  now.nAnimSet = static_cast<std::int16_t>(h.nAnimSet);
  now.nAppearEffect = static_cast<std::int16_t>(h.effect.nNumber);
  now.nAppearEffectValue = static_cast<std::int8_t>(h.effect.nMode);
  now.nAppearEffectValue2 = static_cast<std::int8_t>(h.effect.bRepeat ? 1 : 0);
  return now;
}

// Copies the record part of value v from one record to another.
void CopyRecordValue(int v, const cStageChara& from, cStageChara& to) {
  switch (v) {
    case kCarryPicture:
      to.nPictureSource = from.nPictureSource;
      to.nPicture = from.nPicture;
      to.nGraphicOffset = from.nGraphicOffset;
      break;
    case kCarryAnimSet: to.nAnimSet = from.nAnimSet; break;
    case kCarryLayer: to.nZ = from.nZ; break;
    case kCarryTransparent: to.bTransparent = from.bTransparent; break;
    case kCarryEffect:
      to.nAppearEffect = from.nAppearEffect;
      to.nAppearEffectValue = from.nAppearEffectValue;
      to.nAppearEffectValue2 = from.nAppearEffectValue2;
      break;
    case kCarryFixedFacing: to.bFixedFacing = from.bFixedFacing; break;
    case kCarryFlying: to.nFlying = from.nFlying; break;
    case kCarryInvincible: to.nInvincible = from.nInvincible; break;
    case kCarrySize: to.nSize = from.nSize; break;
    case kCarryScrollSync: to.bScrollSync = from.bScrollSync; break;
    case kCarrySight:
      to.nSightMode = from.nSightMode;
      to.nSight = from.nSight;
      break;
    case kCarryMaxHp: to.nMaxHp = from.nMaxHp; break;
    case kCarryMaxSp: to.nMaxSp = from.nMaxSp; break;
    case kCarryBoxA: to.nBoxAOption = from.nBoxAOption; break;
    case kCarryBodyPower: to.nBodyPower = from.nBodyPower; break;
    case kCarryBodyImpact: to.nBodyImpact = from.nBodyImpact; break;
    case kCarryDefence: to.nDefence = from.nDefence; break;
    case kCarryImpactResist: to.nImpactResist = from.nImpactResist; break;
    case kCarryStopEase: to.nStopEase = from.nStopEase; break;
    case kCarryFlags: to.abFlags = from.abFlags; break;
    default: break;
  }
}

}  // namespace

bool CarriedHeld(const GameProgress& p, int value) {
  return value >= 0 && value < static_cast<int>(p.generalValues.size()) &&
         p.generalValues[static_cast<std::size_t>(value)] != 0 && !p.heroStock.empty() &&
         std::dynamic_pointer_cast<cStageChara>(p.heroStock.front().chara);
}

void cPlay::StoreCarried() {
  if (!hero_) return;
  const cChara& h = *hero_;
  HeroStock& kept = KeptHero(progress_);
  cStageChara& to = static_cast<cStageChara&>(*kept.chara);
  const cStageChara now = RecordNow(h);
  if (progress_.generalValues.size() < kCarriedValueCount) progress_.generalValues.resize(kCarriedValueCount, 0);
  for (int v = 0; v < kCarriedValueCount; ++v) {
    if (!FlagOn(sys_.carryOver, v)) continue;
    switch (v) {
      case kCarryHp: kept.nHp = h.hp; break;
      case kCarrySp: kept.nSp = h.sp; break;
      case kCarryTime: kept.nTime = nTimeLeft; break;
      case kCarryLives: kept.nLives = progress_.lives; break;
      case kCarryMusic: kept.nMusic = services_.PlayingBgm(); break;
      default: CopyRecordValue(v, now, to); break;
    }
    progress_.generalValues[static_cast<std::size_t>(v)] = 1;
  }
}

void cPlay::ApplyCarried(cStageChara& heroRec, int& timeLimit, int& bgm) {
  if (!stage_.s.bApplyCarried) return;
  for (int v = 0; v < kCarriedValueCount; ++v) {
    if (!CarriedHeld(progress_, v)) continue;
    const HeroStock& kept = progress_.heroStock.front();
    switch (v) {
      case kCarryHp:
      case kCarrySp: break;  // given when the hero is placed
      case kCarryTime: timeLimit = kept.nTime; break;
      case kCarryLives: progress_.lives = kept.nLives; break;
      case kCarryMusic: bgm = kept.nMusic; break;
      default: CopyRecordValue(v, static_cast<const cStageChara&>(*kept.chara), heroRec); break;
    }
  }
  if (CarriedHeld(progress_, kCarryPicture) && heroRec.nPicture == 0) heroRec.nPicture = 1;
}

void cPlay::ApplyCarriedStatuses(cChara& h) {
  if (!stage_.s.bApplyCarried) return;
  if (CarriedHeld(progress_, kCarryHp)) h.hp = progress_.heroStock.front().nHp;
  if (CarriedHeld(progress_, kCarrySp)) h.sp = progress_.heroStock.front().nSp;
}

void cPlay::ReleaseCarried() {
  if (!stage_.s.bApplyCarried) return;
  for (int v = 0; v < kCarriedValueCount && v < static_cast<int>(progress_.generalValues.size()); ++v)
    if (FlagOn(sys_.resetFlags, v)) progress_.generalValues[static_cast<std::size_t>(v)] = 0;
}

void cPlay::CarryHeroToNextStage() {
  if (!hero_) return;
  HeroStock& kept = FirstStock(progress_);
  cStageChara now = RecordNow(*hero_);
  if (stageClear.bStartPos) {
    now.x = static_cast<std::int16_t>(stageClear.nStartX);
    now.y = static_cast<std::int16_t>(stageClear.nStartY);
    now.bFaceRight = static_cast<std::int8_t>(stageClear.bStartFacesRight ? 1 : 0);
  }
  kept.chara = std::make_shared<cStageChara>(std::move(now));
  kept.bCarried = true;
}

void cPlay::TakeCarriedHero(int heroIndex) {
  if (progress_.heroStock.empty() || !progress_.heroStock.front().bCarried) return;
  HeroStock& kept = progress_.heroStock.front();
  kept.bCarried = false;
  const auto carried = std::dynamic_pointer_cast<cStageChara>(kept.chara);
  if (!carried || heroIndex < 0) return;
  // Written into the stage, so that retries place the same hero. Without a
  // start chosen by the clear, the hero stands where this stage places it.
  cStageChara& placed = stage_.charas[static_cast<std::size_t>(heroIndex)];
  cStageChara hero = *carried;
  if (progress_.nContinue[0] == 0) {
    hero.x = placed.x;
    hero.y = placed.y;
    hero.bFaceRight = placed.bFaceRight;
  }
  placed = std::move(hero);
}
