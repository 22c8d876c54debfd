// The basic animation of each character and the cell it is drawn with.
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
  advance(*hero_);
  for (auto& c : charas_) advance(*c);
}

int cPlay::DrawnColumn(const cChara& c) const {
  const std::vector<AnimeFrame>* frames = BasicFrames(db_, c.nAnimSet, c.nBasicAnim);
  int cell = 0;
  if (frames && !frames->empty())
    cell = (*frames)[static_cast<std::size_t>(std::min<int>(c.nAnimStep, static_cast<int>(frames->size()) - 1))].nCell;
  int column = cell + c.nGraphicOffset;
  if (!db_.animeSets.empty()) {
    const AnimeSet& s = At(db_.animeSets, c.nAnimSet);
    if (c.Flying()) column += s.nFlightColumn;
    if (c.IsBlockChara()) column += s.nBlockColumn;
    if (c.rec.nInvincible != 0) column += s.nInvincibleColumn;
  }
  return column;
}
