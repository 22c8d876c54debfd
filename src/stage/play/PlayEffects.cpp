// Hit effects and the characters' running effects: they start in play and
// advance once per frame; a computer character leaves play when its death
// effect has run.
#include <algorithm>

#include "data/Database.hpp"
#include "stage/play/Play.hpp"

namespace {
long long Whole(double v) { return static_cast<long long>(v); }
}  // namespace

void cPlay::AddHitEffect(const cChara& a, const cChara& d) {
  AddHitEffect(a.rec.nBodyHitEffect, a.SizeFactor(), a.boxA, d.boxA);
}

void cPlay::AddHitEffect(int number, int size, const PlayRect& a, const PlayRect& d) {
  if (number <= 0 || number >= static_cast<int>(db_.effects.size())) return;
  const EffectEntry& entry = db_.effects[static_cast<std::size_t>(number)];
  // A sized entry grows with the attacker and scatters as far.
  const int k = entry.bSized ? std::clamp(size, 1, 10) : 1;
  EffectRun run;
  run.nNumber = number;
  run.w = entry.nCellWidth * k;
  run.h = entry.nCellHeight * k;
  run.bScaled = k > 1;
  const long long left = Whole(std::max(a.left, d.left)), right = Whole(std::min(a.right, d.right));
  const long long top = Whole(std::max(a.top, d.top)), bottom = Whole(std::min(a.bottom, d.bottom));
  run.x = static_cast<double>(left + (right - left + 1) / 2 - run.w / 2);
  run.y = static_cast<double>(top + (bottom - top + 1) / 2 - run.h / 2);
  run.x += random.Between(-4 * k, 4 * k);
  run.y += random.Between(-4 * k, 4 * k);
  effects.push_back(run);
}

void cPlay::AdvanceEffects() {
  std::erase_if(effects, [&](EffectRun& run) {
    return AdvanceEffectRun(run, db_.effects[static_cast<std::size_t>(run.nNumber)]);
  });
  // A computer character that is out of view keeps its effect where it is;
  // a dying one shows its death wherever it is.
  auto advance = [&](cChara& c) {
    if (!c.effect.Running() || c.bRemoved || !(c.bHero || c.bDying || c.bVisible)) return;
    if (AdvanceCharaEffect(c.effect, db_.charaEffects) && c.bDying) Remove(c);
  };
  advance(*hero_);
  for (auto& c : charas_) advance(*c);
  EraseRemoved();
}
