/*
 * Carries out the flow operation command. CmdFlowOp first checks the command's enabled condition
 * list, then picks flows by p1: the running flow, every other flow of the executor, or the flows
 * with ID p2 of the executor or one of its targets. For each picked flow, Operate applies the
 * operation in p0 to one run by index. Every operation but resume sets bBreak on the affected run.
 */
#include "stage/flows/CmdFlowOp.hpp"

#include <vector>

#include "stage/flows/Conditions.hpp"
#include "stage/flows/FlowBuild.hpp"
#include "stage/flows/FlowState.hpp"

namespace {

// The order follows p0.
enum FlowOp { kOpStart, kOpEnd, kOpPause, kOpResume, kOpDelete, kOpStop };
enum FlowPick { kPickThis, kPickOthers, kPickById };

// `index` points into the owner's run list, and `exec` is the character running the command.
void Operate(cPlay& play, cChara& exec, cChara& owner, int index, int op) {
  cFlowRun& f = owner.flows.runs[static_cast<std::size_t>(index)];
  switch (op) {
    case kOpStart:
      EndFlow(owner, f);
      // The run is ended and then started again from its start.
      StartFlow(play, owner, owner.flows.runs[static_cast<std::size_t>(index)]);
      owner.flows.runs[static_cast<std::size_t>(index)].bBreak = true;
      break;
    case kOpEnd:
      EndFlow(owner, f);
      f.bBreak = true;
      break;
    case kOpPause:
      PauseFlow(f);
      FreezeTaggedAnims(owner, f.nKey);
      f.bBreak = true;
      break;
    case kOpResume:
      ResumeFlow(f);
      UnfreezeTaggedAnims(owner, f.nKey);
      break;
    case kOpDelete:
      // The executor's own runs are only marked, with removal left pending, because its run list
      // may be mid-walk. Another character's flow is removed now.
      if (&owner == &exec) {
        f.bDeleted = true;
        owner.flows.bDeletePending = true;
        f.bBreak = true;
      } else {
        RemoveFlow(owner, index);
      }
      break;
    case kOpStop:
      StopFlow(owner, f);
      RemoveTaggedAnims(owner, f.nKey);
      f.bBreak = true;
      break;
    default:
      break;
  }
}

}  // namespace

int CmdFlowOp(CmdCall& call) {
  const cEdCmd& cmd = call.cmd;
  if (cmd.condList && cmd.condList->bEnabled &&
      !CheckConditions(call.play, cmd.condList->conds, cmd.condList->nCondMode, call.self))
    return 0;
  const int op = CmdParam(cmd, 0), pick = CmdParam(cmd, 1), id = CmdParam(cmd, 2), who = CmdParam(cmd, 3);
  cChara& exec = call.self;
  CharaFlows& own = exec.flows;
  // Item commands give -1, so "this" does nothing and "others" covers every run.
  const int self = call.flow ? call.flow->nIndex : -1;
  switch (pick) {
    case kPickThis:
      if (self >= 0) Operate(call.play, exec, exec, self, op);
      break;
    case kPickOthers:
      for (int i = 0; i < static_cast<int>(own.runs.size()); ++i)
        if (i != self) Operate(call.play, exec, exec, i, op);
      break;
    case kPickById: {
      // Who 0 is the executor, and 1..kTargetSlots reads target slot who - 1. Any other value, or
      // a target no longer found, picks nobody.
      cChara* owner = who == 0 ? &exec
                      : who >= 1 && who <= kTargetSlots
                          ? call.play.FindChara(exec.targets[static_cast<std::size_t>(who - 1)])
                          : nullptr;
      // ID 0 picks no flow here.
      if (!owner || id == 0) break;
      // Removing a flow of another character shifts its list: pick the
      // flows by key first.
      std::vector<int> keys;
      for (const cFlowRun& f : owner->flows.runs)
        if (f.pDef->nFlowId == id) keys.push_back(f.nKey);
      // Each key is searched for anew, since a removal can shift the indexes.
      for (int key : keys)
        for (int i = 0; i < static_cast<int>(owner->flows.runs.size()); ++i)
          if (owner->flows.runs[static_cast<std::size_t>(i)].nKey == key) {
            Operate(call.play, exec, *owner, i, op);
            break;
          }
      break;
    }
    default:
      break;
  }
  return 0;
}
