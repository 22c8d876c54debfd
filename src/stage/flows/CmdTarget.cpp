// "ターゲットの設定": chooses the character of one of the executing
// character's four target slots.
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "flow/run/Compare.hpp"
#include "stage/flows/CmdObjects.hpp"
#include "stage/flows/Statuses.hpp"

namespace {

// p1 values; 7 to 10 copy one of the executing character's four target slots.
enum Choice { kHero, kSelf, kNearest, kById, kParent, kLastChild, kChildMatching, kSlot1 = 7, kSlot4 = 10 };
enum Range { kOnScreenFirst, kEverywhere, kOnScreenOnly };
enum WhenNone { kEmptySlot, kKeepSlot };

// Bundles the play, the executing character and the command for one lookup. AnyForce (p3) searches
// every faction instead of only faction p2.
struct Search {
  cPlay& play;
  const cChara& self;
  const cEdCmd& cmd;
  int P(int i) const { return CmdParam(cmd, i); }
  bool AnyForce() const { return P(3) != 0; }

  // The filters of p5 to p14.
  bool Passes(const cChara& c) const {
    // Each nonzero flag excludes: p5 the executing character, p6 and p7 nInvincible 1 or 2, p8
    // block characters, and p9 any character id other than p10. p11 compares variable p12 with p13
    // using comparison p14, and a missing variable fails.
    if (P(5) && &c == &self) return false;
    if (P(6) && c.rec.nInvincible == 1) return false;
    if (P(7) && c.rec.nInvincible == 2) return false;
    if (P(8) && c.IsBlockChara()) return false;
    if (P(9) && c.rec.nCharaId != P(10)) return false;
    if (P(11)) {
      std::optional<std::int64_t> v = ReadCharaStatus(c, kStatVar, P(12));
      if (!v) return false;
      return CompareValues(P(14), *v, P(13));
    }
    return true;
  }
  bool Living(const cChara& c) const { return c.bPresent && !c.bDying && !c.bRemoved; }
  bool Candidate(const cChara& c) const { return Living(c) && Passes(c); }

  // The centre of the drawn picture, on screen.
  static std::pair<int, int> Centre(const cPlay& play, const cChara& c) {
    // The drawn cell's top-left relative to the camera, plus half the draw size.
    const int x = static_cast<int>(c.left - c.bodyShape.dx - play.camX.pos) + c.nDrawSize / 2;
    const int y = static_cast<int>(c.top - c.bodyShape.dy - play.camY.pos) + c.nDrawSize / 2;
    return {x, y};
  }
  long long Distance(const cChara& c) const {
    auto [ax, ay] = Centre(play, self);
    auto [bx, by] = Centre(play, c);
    // Manhattan distance: centres (10, 20) and (40, -10) are 30 + 30 = 60 apart.
    return std::llabs(static_cast<long long>(ax) - bx) + std::llabs(static_cast<long long>(ay) - by);
  }

  // The nearest candidate of one faction, among those on screen or not as
  // `onScreen` says (both when it is empty).
  cChara* NearestOf(int force, std::optional<bool> onScreen) const {
    if (force < 0 || force >= kForceCount) return nullptr;
    cChara* best = nullptr;
    long long bestDistance = LLONG_MAX;
    for (int id : play.ForceLists()[static_cast<std::size_t>(force)]) {
      cChara* c = play.FindChara(id);
      if (!c || !Candidate(*c)) continue;
      if (onScreen && CharaOnScreen(play, *c) != *onScreen) continue;
      const long long d = Distance(*c);
      // The strict comparison keeps the earliest candidate in list order on a tie.
      if (d < bestDistance) {
        best = c;
        bestDistance = d;
      }
    }
    return best;
  }
  cChara* NearestIn(int force) const {
    // p4 picks the range. kOnScreenFirst falls back to off-screen characters only when no
    // candidate is on screen.
    switch (P(4)) {
      case kOnScreenFirst:
        if (cChara* c = NearestOf(force, true)) return c;
        return NearestOf(force, false);
      case kEverywhere:
        return NearestOf(force, std::nullopt);
      case kOnScreenOnly:
        return NearestOf(force, true);
      default:
        return nullptr;
    }
  }
  cChara* Nearest() const {
    if (!AnyForce()) return NearestIn(P(2));
    cChara* best = nullptr;
    for (int f = 0; f < kForceCount; ++f) {
      cChara* c = NearestIn(f);
      // Across factions, a tie keeps the lower faction number.
      if (c && (!best || Distance(*c) < Distance(*best))) best = c;
    }
    return best;
  }

  // Returns the first candidate in faction-list order; the p9/p10 filter in Passes is what narrows
  // the choice.
  cChara* ById() const {
    for (int f = 0; f < kForceCount; ++f) {
      if (!AnyForce() && f != P(2)) continue;
      for (int id : play.ForceLists()[static_cast<std::size_t>(f)]) {
        cChara* c = play.FindChara(id);
        if (c && Candidate(*c)) return c;
      }
    }
    return nullptr;
  }

  // E's children, newest first: the characters it summoned, by falling id.
  cChara* Child(bool matching) const {
    cChara* newest = nullptr;
    for (const auto& c : play.Charas()) {
      // Children are characters whose nSummoner is this one. Removed ones are skipped; `matching`
      // also needs them living, in the faction and passing the filters.
      if (c->nSummoner != self.nId || c->bRemoved) continue;
      if (matching && (!Living(*c) || (!AnyForce() && c->Force() != P(2)) || !Passes(*c))) continue;
      if (!newest || c->nId > newest->nId) newest = c.get();
    }
    return newest;
  }

  cChara* Find() const {
    const int choice = P(1);
    switch (choice) {
      case kHero:
        return play.Hero();
      case kSelf:
        // Looked up again by id, so a self that FindChara cannot find gives no target.
        return play.FindChara(self.nId);
      case kNearest:
        return Nearest();
      case kById:
        return ById();
      case kParent:
        return play.FindChara(self.nSummoner);
      case kLastChild:
        return Child(false);
      case kChildMatching:
        return Child(true);
      default:
        if (choice >= kSlot1 && choice <= kSlot4)
          return play.FindChara(self.targets[static_cast<std::size_t>(choice - kSlot1)]);
        return nullptr;
    }
  }
};

}  // namespace

int CmdSetTarget(CmdCall& call) {
  const int slot = CmdParam(call.cmd, 0);
  const int whenNone = CmdParam(call.cmd, 15);
  // A slot out of range or a p15 other than 0 or 1 leaves everything unchanged.
  if (slot < 0 || slot >= kTargetSlots || (whenNone != kEmptySlot && whenNone != kKeepSlot)) return 0;
  const cChara* found = Search{call.play, call.self, call.cmd}.Find();
  // When nothing is found, p15 = 0 empties the slot with kNoChara and p15 = 1 keeps its old
  // target.
  if (found)
    call.play.SetTarget(call.self, slot, found->nId);
  else if (whenNone == kEmptySlot)
    call.play.SetTarget(call.self, slot, kNoChara);
  return 0;
}
