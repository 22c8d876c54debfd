// "消滅" (characters of a faction, or the executing character's
// descendants, leave play) and "アイテムの取得" (the hero gets an item's
// effect from a palette).
#include <vector>
#include <utility>

#include "stage/CommonPalette.hpp"
#include "stage/flows/CmdObjects.hpp"
#include "stage/flows/CmdRun.hpp"
#include "stage/flows/Statuses.hpp"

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

}  // namespace

int CmdVanish(CmdCall& call) {
  cPlay& play = call.play;
  const int what = CmdParam(call.cmd, 0);
  switch (what) {
    case kCharas: {
      const int force = CmdParam(call.cmd, 1);
      if (force < 0 || force >= kForceCount) break;
      const bool onScreenOnly = CmdParam(call.cmd, 2) == 0;
      // Marking changes no list, but the hero's HP 0 may: copy the ids first.
      const std::vector<int> ids = play.ForceLists()[static_cast<std::size_t>(force)];
      for (int id : ids) {
        cChara* c = play.FindChara(id);
        if (c && Living(*c) && (!onScreenOnly || CharaOnScreen(play, *c))) Vanish(play, *c);
      }
      break;
    }
    case kDescendants:
    case kDescendantsAndAllShots:
    case kDescendantsAndTheirShots:
      for (cChara* c : Descendants(play, call.self))
        if (Living(*c)) Vanish(play, *c);
      break;
    default:
      // Shots are not in play yet.
      break;
  }
  return 0;
}

int CmdGetItem(CmdCall& call) {
  cPlay& play = call.play;
  cChara* hero = play.Hero();
  if (!hero) return 0;
  const int index = CmdParam(call.cmd, 1);
  const std::vector<cStageItem>& palette = CmdParam(call.cmd, 0) == 0 ? CommonPalette().items : play.Stage().itemPalette;
  if (index < 0 || index >= static_cast<int>(palette.size())) return 0;
  const cStageItem& item = palette[static_cast<std::size_t>(index)];
  if (item.flows.empty() || nestedItems >= kMaxNestedItems) return 0;
  ++nestedItems;
  const int result = RunItemCommands(play, *hero, item.flows.front().cmds);
  --nestedItems;
  return result;
}
