/*
 * Steps a character's running flows once per tick. RunFlowsTick starts each running, unpaused
 * flow's due lead-in animations, then steps the runnable flows with RunFlowTick while
 * play.flowCursor names the character and flow, and only afterwards applies the queued flow
 * changes, the deletions and the group releases, so these do not alter the runs vector mid-loop.
 */
#include "stage/flows/FlowTick.hpp"

#include "stage/flows/CmdFlowChange.hpp"
#include "stage/flows/CmdRun.hpp"
#include "stage/flows/FlowBuild.hpp"
#include "stage/flows/FlowState.hpp"

namespace {

// A message that waits for a key: it keeps its window for the next message
// of the flow.
bool IsKeyWaitMessage(const cEdCmd& cmd) {
  return cmd.CharaKind() == kCmdMessage && cmd.aParams.size() > 15 && cmd.aParams[15] == 0 && cmd.aParams[6] == 0;
}

// The lead-in animations of the flow due at its current tick.
void StartDueAnims(cChara& c, const cFlowRun& flow) {
  for (const AnimScheduleEntry& e : flow.aAnimSchedule) {
    if (e.nTick != flow.nTicksRun) continue;
    TaggedAnim a;
    a.nKey = flow.nKey;
    a.nAnim = e.nAnim;
    a.nSkipTicks = e.nSkipTicks;
    a.nHoldTicks = e.nHoldTicks;
    c.flows.anims.push_back(a);
  }
}

void DeleteMarkedFlows(cChara& c) {
  for (int i = 0; i < static_cast<int>(c.flows.runs.size());) {
    if (c.flows.runs[static_cast<std::size_t>(i)].bDeleted)
      RemoveFlow(c, i);
    else
      ++i;
  }
}

void ReleaseGroups(CharaFlows& f) {
  for (int g = 0; g < kFlowGroupCount; ++g) {
    if (!f.idRelease[static_cast<std::size_t>(g)]) continue;
    f.idBusy[static_cast<std::size_t>(g)] = 0;
    f.idRelease[static_cast<std::size_t>(g)] = 0;
  }
}

}  // namespace

bool RunFlowTick(cPlay& play, cChara& c, cFlowRun& flow) {
  play.flowCursor.flow = &flow;
  flow.bBreak = false;
  const int last = static_cast<int>(flow.aCmds.size()) - 1;
  // Every unfinished command up to nCurrent is stepped, so no-wait commands keep running beside
  // later ones: a no-wait command of 3 ticks followed by a waiting one starts both on the first
  // tick and steps both on the second.
  for (int i = 0; i <= flow.nCurrent && i <= last; ++i) {
    cCmdRun& run = flow.aCmds[static_cast<std::size_t>(i)];
    if (run.bDone) continue;
    const bool noWait = run.pDef->bNoWait != 0;
    // nLeft 0 marks a command not yet started.
    if (run.nLeft == 0) {
      StartCommand(play, c, flow, run);
      if (!IsKeyWaitMessage(*run.pDef) && !noWait) flow.bMsgKept = false;
    }
    const int starts = flow.nStarts;
    const bool finished = RunCommandStep(play, c, flow, run);
    // A command that ended or restarted its own flow leaves it as it made it.
    if (flow.bBreak && (!flow.bRunning || flow.nStarts != starts)) return false;
    if (noWait) {
      if (finished) {
        run.bDone = true;
        // When the last command is no-wait, its finishing ends the flow even while earlier no-wait
        // commands still run.
        if (i == last) return true;
      }
      if (i == flow.nCurrent) ++flow.nCurrent;
    } else {
      if (finished) {
        run.bDone = true;
        if (IsKeyWaitMessage(*run.pDef)) flow.bMsgKept = true;
        if (i == last) return true;
        ++flow.nCurrent;
      }
      if (flow.bBreak) return false;
      // A waiting command stops the scan; commands after it wait for a later tick.
      break;
    }
    if (flow.bBreak) return false;
  }
  if (last >= 0 && flow.aCmds[static_cast<std::size_t>(last)].bDone) return true;
  // The tick count advances only on ticks the flow does not finish, and StartDueAnims matches
  // schedule entries against it.
  ++flow.nTicksRun;
  return false;
}

bool RunFlowsTick(cPlay& play, cChara& c, bool dying) {
  FlowCursor& cursor = play.flowCursor;
  cursor.chara = &c;
  cursor.flow = nullptr;
  cursor.cmd = nullptr;
  CharaFlows& f = c.flows;
  for (const cFlowRun& flow : f.runs)
    if (flow.bRunning && !flow.bPaused) StartDueAnims(c, flow);
  bool removed = false;
  for (std::size_t i = 0; i < f.runs.size(); ++i) {
    cFlowRun& flow = f.runs[i];
    if (!flow.bRunning) continue;
    if (flow.aCmds.empty()) {
      EndFlow(c, flow);
      continue;
    }
    if (flow.bPaused || flow.bStopped || (dying && flow.pDef->nTrigger != kTrigDied)) continue;
    const bool deathFlow = flow.pDef->nTrigger == kTrigDied;
    if (RunFlowTick(play, c, flow)) EndFlow(c, f.runs[i]);
    // Outside dying, a non-death flow that brings HP to 0 stops the loop; the deferred work is
    // then skipped and true returned.
    if (c.bRemoved || (!dying && !deathFlow && c.hp <= 0)) {
      removed = true;
      break;
    }
  }
  cursor.chara = nullptr;
  cursor.flow = nullptr;
  cursor.cmd = nullptr;
  if (removed) return true;
  if (!f.queued.empty()) {
    // The queue is moved out first, so anything added to it while these run stays for the next
    // tick.
    std::vector<cEdCmd> queue = std::move(f.queued);
    f.queued.clear();
    for (const cEdCmd& cmd : queue) ExecuteFlowChange(play, c, cmd);
  }
  if (f.bDeletePending) {
    DeleteMarkedFlows(c);
    f.bDeletePending = false;
  }
  if (f.bReleasePending) {
    ReleaseGroups(f);
    f.bReleasePending = false;
  }
  return c.hp <= 0;
}
