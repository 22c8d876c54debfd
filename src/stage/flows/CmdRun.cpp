/*
 * Starts and steps the commands of a flow and runs item command lists. An arrangement reads its
 * operand from a common, stage or character variable, or uses its own value, and writes it into
 * the command just before the command runs. StartCommand must come before the first
 * RunCommandStep: it resets the tick counters and working values, then applies the flow's pending
 * arrangements. RunCommandStep then calls the command's handler once per tick until its ticks run
 * out.
 */
#include "stage/flows/CmdRun.hpp"

#include <optional>

#include "core/Checked.hpp"
#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "flow/run/Arrange.hpp"
#include "stage/flows/CmdDispatch.hpp"

namespace {

// The operand of an arrangement: a common, stage or character variable, or
// the constant itself; none when a variable index is outside its list.
std::optional<int> Operand(cPlay& play, const cChara& self, const Arrangement& a) {
  auto from = [&](const std::vector<int>& list, bool fromOne) -> std::optional<int> {
    // Common and stage variables are numbered from 1, so index 0 gives no operand; character
    // variables start at 0.
    if (a.nValue < (fromOne ? 1 : 0) || a.nValue >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(a.nValue)];
  };
  switch (a.nSource) {
    case 0:
      return from(play.Progress().workVariables, true);
    case 1:
      return from(play.stageVars, true);
    case 2:
      return from(self.vars, false);
    default:
      return a.nValue;
  }
}

}  // namespace

// An index outside the list is reported and the first parameter is returned in its place (0 only
// when the list is empty).
int CmdParam(const cEdCmd& cmd, int i) {
  if (i >= 0 && i < static_cast<int>(cmd.aParams.size())) return cmd.aParams[static_cast<std::size_t>(i)];
  ReportBadIndex('V', i, static_cast<long long>(cmd.aParams.size()), 4);
  return cmd.aParams.empty() ? 0 : cmd.aParams[0];
}

void ApplyArrangements(cPlay& play, cChara& self, std::vector<Arrangement>& list, cEdCmd& cmd) {
  const auto& pictures = play.Database().pictures;
  // Picture number 0 counts as invalid; only 1 up to the list's last index are accepted.
  auto validPicture = [&](int n) { return n >= 1 && n < static_cast<int>(pictures.size()); };
  for (const Arrangement& a : list) ApplyArrangement(cmd, a, Operand(play, self, a), validPicture);
  list.clear();
}

void StartCommand(cPlay& play, cChara& self, cFlowRun& flow, cCmdRun& run) {
  run.nLeft = run.nUseTicks;
  run.bDone = false;
  run.nStep = 0;
  run.move = MoveWork{};
  if (run.pDef->CharaKind() != kCmdArrange) ApplyArrangements(play, self, flow.aArrangements, *run.pDef);
}

bool RunCommandStep(cPlay& play, cChara& self, cFlowRun& flow, cCmdRun& run) {
  play.flowCursor.cmd = &run;
  CmdCall call{play, self, *run.pDef, &flow, &run};
  CharaCmdHandler(run.pDef->CharaKind())(call);
  ++run.nStep;
  // A use time of 0 still runs one tick: nLeft goes 0 → -1, the command ends, and nLeft is put
  // back to 0.
  if (--run.nLeft > 0) return false;
  run.nLeft = 0;
  return true;
}

int RunItemCommands(cPlay& play, cChara& self, const std::vector<cEdCmd>& list) {
  play.flowCursor.bKeepMsgWindow = false;
  for (const cEdCmd& stored : list) {
    // Arrangements write to the command: to a copy, not to the item.
    cEdCmd cmd = stored;
    const int kind = cmd.CharaKind();
    if (kind != kCmdArrange) ApplyArrangements(play, self, play.Hero()->flows.itemArrangements, cmd);
    CmdCall call{play, self, cmd, nullptr, nullptr};
    const int r = ItemCmdHandler(StoredKindOf(true, kind))(call);
    // The hero's HP is checked after each command, so a list stops at the first command that
    // kills.
    if (self.hp <= 0) return kItemListDied;
    if (r != 0) return r;
  }
  return self.hp <= 0 ? kItemListDied : kItemListDone;
}
