// The basic animation of each character, the command animations its flows
// start, and the cell it is drawn with.
#include <algorithm>

#include "core/Checked.hpp"
#include "data/Database.hpp"
#include "stage/play/Play.hpp"

namespace {

// The frames of basic animation `anim` of set `set`, or null (reported) when
// the project has no such set or animation.
const std::vector<AnimeFrame>* BasicFrames(const ProjectDatabase& db, int set, int anim) {
  if (db.animeSets.empty()) return nullptr;
  const AnimeSet& s = At(db.animeSets, set);
  if (s.anims.empty()) return nullptr;
  return &At(s.anims, anim).frames;
}

// The step a command animation shows after `ticks` ticks of play: its steps
// in turn (each for its duration in steps of 6 ticks), then round again
// from its first looping step; without one, the last step is held for
// `hold` ticks and then the animation has run out (-1).
int CommandAnimStep(const std::vector<AnimeFrame>& frames, long long ticks, int hold) {
  const int n = static_cast<int>(frames.size());
  auto length = [&](int from) {
    long long t = 0;
    for (int i = from; i < n; ++i) t += std::max(0, frames[static_cast<std::size_t>(i)].nDuration) * 6LL;
    return t;
  };
  auto stepAt = [&](int from, long long t) {
    for (int i = from; i < n; ++i) {
      t -= std::max(0, frames[static_cast<std::size_t>(i)].nDuration) * 6LL;
      if (t < 0) return i;
    }
    return n - 1;
  };
  if (n == 0) return -1;
  const long long total = length(0);
  if (ticks < total) return stepAt(0, ticks);
  for (int i = 0; i < n; ++i)
    if (frames[static_cast<std::size_t>(i)].nLoop) {
      const long long loop = length(i);
      return loop > 0 ? stepAt(i, (ticks - total) % loop) : i;
    }
  return ticks < total + hold ? n - 1 : -1;
}

// The running command animation drawn now: the most recently started one.
const TaggedAnim* DrawnCommandAnim(const cChara& c) { return c.flows.anims.empty() ? nullptr : &c.flows.anims.back(); }

}  // namespace

void cPlay::SetBasicAnim(cChara& c, int anim) {
  if (c.nBasicAnim == anim) return;
  c.nBasicAnim = anim;
  c.nAnimStep = 0;
  c.nAnimTime = 0;
}

void cPlay::RestartHeroAnim() {
  if (!hero_) return;
  hero_->nBasicAnim = -1;  // so that the same animation starts again too
  SetBasicAnim(*hero_, hero_->Flying() ? kAnimFly : kAnimStand);
}

void cPlay::AdvanceAnimations() {
  auto advance = [&](cChara& c) {
    // The gauge shown over a character after a change runs out frame by frame.
    if (c.nGaugeFrames > 0) --c.nGaugeFrames;
    const std::vector<AnimeFrame>* frames = BasicFrames(db_, c.nAnimSet, c.nBasicAnim);
    if (!frames || frames->empty()) return;
    int n = static_cast<int>(frames->size());
    const AnimeFrame& f = (*frames)[static_cast<std::size_t>(std::min(c.nAnimStep, n - 1))];
    if (++c.nAnimTime < f.nDuration * 6) return;
    c.nAnimTime = 0;
    if (c.nAnimStep + 1 < n) {
      ++c.nAnimStep;
      return;
    }
    // Past the last step: back to the first looping step, or stay.
    for (int i = 0; i < n; ++i)
      if ((*frames)[static_cast<std::size_t>(i)].nLoop) {
        c.nAnimStep = i;
        return;
      }
  };
  // Command animations not frozen with their flow advance; those that ran
  // out leave.
  auto advanceCommand = [&](cChara& c) {
    std::erase_if(c.flows.anims, [&](TaggedAnim& a) {
      if (a.bFrozen) return false;
      ++a.nTicks;
      const std::vector<AnimeFrame>& frames = At(db_.animes, a.nAnim).frames;
      const int step = CommandAnimStep(frames, static_cast<long long>(a.nSkipTicks) + a.nTicks, a.nHoldTicks);
      a.bFinished = step == static_cast<int>(frames.size()) - 1;
      return step < 0;
    });
  };
  advance(*hero_);
  for (auto& c : charas_) advance(*c);
  if (db_.animes.empty()) return;
  advanceCommand(*hero_);
  for (auto& c : charas_) advanceCommand(*c);
}

int cPlay::DrawnColumn(const cChara& c) const {
  const std::vector<AnimeFrame>* frames = BasicFrames(db_, c.nAnimSet, c.nBasicAnim);
  int cell = 0;
  if (frames && !frames->empty())
    cell = (*frames)[static_cast<std::size_t>(std::min<int>(c.nAnimStep, static_cast<int>(frames->size()) - 1))].nCell;
  if (const TaggedAnim* a = DrawnCommandAnim(c); a && !db_.animes.empty()) {
    const std::vector<AnimeFrame>& steps = At(db_.animes, a->nAnim).frames;
    const int step = CommandAnimStep(steps, static_cast<long long>(a->nSkipTicks) + a->nTicks, a->nHoldTicks);
    if (step >= 0) cell = steps[static_cast<std::size_t>(step)].nCell;
  }
  int column = cell + c.nGraphicOffset;
  if (!db_.animeSets.empty()) {
    const AnimeSet& s = At(db_.animeSets, c.nAnimSet);
    if (c.Flying()) column += s.nFlightColumn;
    if (c.IsBlockChara()) column += s.nBlockColumn;
    if (c.rec.nInvincible != 0) column += s.nInvincibleColumn;
  }
  return column;
}
