/*
 * Matches flow key-condition sequences against the pad's per-slot run histories, where each slot
 * keeps runs of one state with a frame count, newest at index 0. Cursor keeps one position per
 * slot and moves all slots together back or forward in frames; Test checks one step's marked slots
 * at that position. MatchKeySequence tests the last step now, then walks back by each matched
 * length to test earlier steps within a gap; CheckKeyConds adds the hold and edge behaviour of a
 * flow.
 */
#include "stage/flows/KeyConds.hpp"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int kKeySlots = kPadDirectionLists + kPadButtonLists;
constexpr int kRuns = 32;
enum KeyMark { kKeyUnused = 0, kKeyPressed = 1, kKeyReleased = 2 };

// The direction slot seen from the other facing: left and right, and the
// diagonals, swap.
int Mirrored(int slot) {
  switch (slot) {
    case 1:
      return 2;
    case 2:
      return 1;
    case 5:
      return 7;
    case 7:
      return 5;
    case 6:
      return 8;
    case 8:
      return 6;
    default:
      return slot;
  }
}

// The matching position of every key slot in its history: which run, and
// how many frames of it (from its newer end) are not used yet.
class Cursor {
 public:
  explicit Cursor(const PADSTATE& pad) : pad_(pad) {
    for (int s = 0; s < kKeySlots; ++s) rem_[s] = Runs(s)[0].frames;
  }

  void Back(long long t) {
    for (int s = 0; s < kKeySlots; ++s) {
      rem_[s] -= t;
      while (rem_[s] < 0 && pos_[s] < kRuns - 1) rem_[s] += Runs(s)[static_cast<std::size_t>(++pos_[s])].frames;
      if (rem_[s] < 0) rem_[s] = 0;  // beyond the oldest run
      // Landing on exactly 0 moves to the next older run, so Back(3) from the start gives pos 1
      // with 5.
      if (rem_[s] == 0 && pos_[s] < kRuns - 1) rem_[s] = Runs(s)[static_cast<std::size_t>(++pos_[s])].frames;
    }
  }

  void Forward(long long t) {
    for (int s = 0; s < kKeySlots; ++s) {
      rem_[s] += t;
      // From pos 1 with 4 in the example above, Forward(2) gives 6, above that run's 5 frames, so
      // the cursor returns to pos 0 with 1.
      while (pos_[s] > 0 && rem_[s] > static_cast<long long>(Runs(s)[static_cast<std::size_t>(pos_[s])].frames))
        rem_[s] -= Runs(s)[static_cast<std::size_t>(pos_[s]--)].frames;
    }
  }

  // Whether the step matches here, and its length.
  bool Test(const cEdKeyCond& step, bool facesLeft, long long& length) const {
    int holding = 0, failing = 0;
    long long shortest = LLONG_MAX, longest = 0;
    const int n = std::min<int>(static_cast<int>(step.abKeys.size()), kKeySlots);
    for (int i = 0; i < n; ++i) {
      const int mark = step.abKeys[static_cast<std::size_t>(i)];
      if (mark == kKeyUnused) continue;
      const int s = step.bRelDir && facesLeft ? Mirrored(i) : i;
      const PadRun& run = Runs(s)[static_cast<std::size_t>(pos_[s])];
      const long long rem = rem_[s];
      bool holds = false;
      if (mark == kKeyPressed)
        holds = run.state != 0 && ((step.bAnyTime && rem > 0) || (rem >= step.nMinTime && rem <= step.nMaxTime));
      else if (mark == kKeyReleased)
        holds = run.state == 0 && rem > 0;
      if (holds) {
        ++holding;
        shortest = std::min(shortest, rem);
        longest = std::max(longest, rem);
      } else {
        ++failing;
      }
    }
    // Mode 0 needs every marked slot and reports the shortest match, so rems of 4 and 7 give 4;
    // modes 1 and 2 need at least one or exactly one and report the longest.
    switch (step.nKeyMode) {
      case 0:
        length = holding ? shortest : 0;
        return failing == 0;
      case 1:
        length = longest;
        return holding >= 1;
      case 2:
        length = longest;
        return holding == 1;
      default:
        return false;
    }
  }

 private:
  const PadRunList& Runs(int slot) const { return PadKeySlotRuns(pad_, slot); }
  const PADSTATE& pad_;
  std::array<int, kKeySlots> pos_{};
  std::array<long long, kKeySlots> rem_{};
};

}  // namespace

bool KeyStepHoldsNow(const PADSTATE& pad, const cEdKeyCond& step, bool facesLeft) {
  long long length = 0;
  return Cursor(pad).Test(step, facesLeft, length);
}

bool MatchKeySequence(const PADSTATE& pad, const std::vector<cEdKeyCond>& steps, int gap, bool facesLeft,
                      bool heldBefore) {
  if (steps.empty()) return true;
  Cursor at(pad);
  long long length = 0;
  int k = static_cast<int>(steps.size()) - 1;
  if (!at.Test(steps[static_cast<std::size_t>(k)], facesLeft, length)) return false;
  if (heldBefore) return true;
  while (k > 0) {
    at.Back(length);
    --k;
    const cEdKeyCond& step = steps[static_cast<std::size_t>(k)];
    if (at.Test(step, facesLeft, length)) continue;
    if (gap <= 0) return false;
    bool found = false;
    for (int t = 0; t < gap && !found; ++t) {
      at.Back(1);
      found = at.Test(step, facesLeft, length);
    }
    if (found) continue;
    // With no match inside the gap, the cursor moves gap + 1 frames newer, one frame past where
    // the gap search began and so inside the later step's span, where the earlier step must hold
    // and the later one must not.
    at.Forward(static_cast<long long>(gap) + 1);
    if (!at.Test(step, facesLeft, length)) return false;
    long long laterLength = 0;
    if (at.Test(steps[static_cast<std::size_t>(k + 1)], facesLeft, laterLength)) return false;
  }
  return true;
}

bool CheckKeyConds(cPlay& play, cChara& self, cFlowRun& flow) {
  const cEdFlow& def = *flow.pDef;
  if (def.keyConds.empty()) return true;
  const bool hold = def.bKeyHold != 0;
  const bool matched =
      MatchKeySequence(play.Pad(), def.keyConds, def.nKeyGap, !self.FacesRight(), hold && flow.bKeysHeld);
  if (hold) {
    flow.bKeysHeld = matched;
    return matched;
  }
  flow.bKeysHeld = false;
  if (!matched) {
    flow.bKeysArmed = false;
    return false;
  }
  // An armed flow whose sequence still matches is refused; a grouped always-trigger flow also
  // keeps its group busy until the tick's release.
  if (flow.bKeysArmed) {
    // The keys of a completed sequence are only being held.
    const int g = FlowGroupIndex(def);
    if (def.nTrigger == kTrigAlways && g != 0) {
      self.flows.idBusy[static_cast<std::size_t>(g)] = 1;
      self.flows.idRelease[static_cast<std::size_t>(g)] = 1;
      self.flows.bReleasePending = true;
    }
    return false;
  }
  flow.bKeysArmed = true;
  return true;
}
