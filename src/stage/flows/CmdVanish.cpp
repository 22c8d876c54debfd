// "消滅" (characters or shots of a faction, or the executing character's
// descendants and shots, leave play) and "アイテムの取得" (the hero gets an item's
// effect from a palette).
#include <functional>
#include <utility>
#include <vector>

#include "stage/flows/CmdObjects.hpp"
#include "stage/flows/Statuses.hpp"
#include "stage/play/PlayShot.hpp"

namespace {

enum What { kCharas, kShots, kDescendants, kChildShots, kDescendantsAndAllShots, kDescendantsAndTheirShots };
constexpr int kMaxGenerations = 1000;
// An item whose commands get items in turn (itself, say) stops here rather
// than running until the stack overflows.
constexpr int kMaxNestedItems = 16;
int nestedItems = 0;

// The hero gets HP 0, a computer character is marked for removal; the play
// checks both at its next sub-step.
void Vanish(cPlay& play, cChara& c) {
  if (c.PlayerSide())
    c.hp = 0;
  else
    c.bRemove = true;
  play.bHpCheckRequest = true;
}

bool Living(const cChara& c) { return c.bPresent && !c.bDying && !c.bRemoved && !c.bRemove; }

// E's children, their children and so on, generation by generation.
std::vector<cChara*> Descendants(cPlay& play, const cChara& self) {
  std::vector<cChara*> found;
  std::vector<int> parents{self.nId};
  for (int generation = 0; generation < kMaxGenerations && !parents.empty(); ++generation) {
    std::vector<int> children;
    for (const auto& c : play.Charas())
      for (int parent : parents)
        if (c->nSummoner == parent && c->nId != self.nId && !c->bRemoved) {
          found.push_back(c.get());
          children.push_back(c->nId);
          break;
        }
    parents = std::move(children);
  }
  return found;
}

// Shots are only marked: the play may be going through its list, and takes
// finished shots out itself.
void VanishShots(cPlay& play, const std::function<bool(const cShot&)>& which) {
  for (const auto& sh : play.Shots())
    if (which(*sh)) sh->bFinished = true;
}

void VanishShotsOf(cPlay& play, int owner) {
  VanishShots(play, [owner](const cShot& sh) { return sh.nOwner == owner; });
}

}  // namespace

int CmdVanish(CmdCall& call) {
  cPlay& play = call.play;
  const int what = CmdParam(call.cmd, 0);
  const int force = CmdParam(call.cmd, 1);
  const bool onScreenOnly = CmdParam(call.cmd, 2) == 0;
  switch (what) {
    case kCharas: {
      if (force < 0 || force >= kForceCount) break;
      // Marking changes no list, but the hero's HP 0 may: copy the ids first.
      const std::vector<int> ids = play.ForceLists()[static_cast<std::size_t>(force)];
      for (int id : ids) {
        cChara* c = play.FindChara(id);
        if (c && Living(*c) && (!onScreenOnly || CharaOnScreen(play, *c))) Vanish(play, *c);
      }
      break;
    }
    case kShots:
      VanishShots(play, [&](const cShot& sh) {
        return sh.nForce == force && (!onScreenOnly || play.OnScreen(sh.Box()));
      });
      break;
    case kChildShots:
      VanishShotsOf(play, call.self.nId);
      break;
    case kDescendants:
    case kDescendantsAndAllShots:
    case kDescendantsAndTheirShots:
      if (what == kDescendantsAndAllShots) VanishShotsOf(play, call.self.nId);
      for (cChara* c : Descendants(play, call.self)) {
        if (what != kDescendants) VanishShotsOf(play, c->nId);
        if (Living(*c)) Vanish(play, *c);
      }
      break;
    default:
      break;
  }
  return 0;
}

int CmdGetItem(CmdCall& call) {
  cPlay& play = call.play;
  cChara* hero = play.Hero();
  if (!hero || nestedItems >= kMaxNestedItems) return 0;
  const int palette = CmdParam(call.cmd, 0) == 0 ? kPaletteCommon : kPaletteStage;
  ++nestedItems;
  const int result = play.GiveItem(play.PaletteItem(palette, CmdParam(call.cmd, 1)), *hero);
  --nestedItems;
  return result;
}
