/*
 * Handles the lifecycle of one flow run and the animations tagged with its key. StartFlow marks an
 * always-trigger flow's group busy and started; EndFlow and StopFlow do not clear busy directly
 * but set idRelease and bReleasePending, so the group stays busy until the tick's deferred
 * release. Group index 0 means no group and is never marked.
 */
#include "stage/flows/FlowState.hpp"

#include <algorithm>

#include "stage/flows/CmdRun.hpp"

namespace {

void ReleaseGroup(cChara& owner, const cFlowRun& flow) {
  const int g = FlowGroupIndex(*flow.pDef);
  if (g == 0) return;
  owner.flows.idRelease[static_cast<std::size_t>(g)] = 1;
  owner.flows.bReleasePending = true;
}

void ResetCommands(cFlowRun& flow) {
  // nLeft 0 makes the next tick start each command afresh.
  for (cCmdRun& c : flow.aCmds) c.nLeft = 0;
}

// A "before stage start" flow: its no-wait commands of the kinds above 15 run
// one step each, now.
void RunStageStartFlow(cPlay& play, cChara& owner, cFlowRun& flow) {
  play.flowCursor.flow = &flow;
  flow.bBreak = false;
  for (cCmdRun& c : flow.aCmds) {
    if (c.pDef->CharaKind() <= kCmdSummonItem || !c.pDef->bNoWait) continue;
    StartCommand(play, owner, flow, c);
    if (!RunCommandStep(play, owner, flow, c)) {
      play.Services().Report("使用時間0なので、ここにくることはあり得ないはず！");
      play.Services().ShowBox("使用時間0なので、ここにくることはあり得ないはず！");
    }
    // The command counts as done whatever the step returned.
    c.bDone = true;
    if (flow.bBreak) break;
  }
  play.flowCursor.flow = nullptr;
  play.flowCursor.cmd = nullptr;
  // StartFlow set bRunning before calling here, so this ending takes effect and the flow never
  // stays running.
  EndFlow(owner, flow);
}

}  // namespace

void StartFlow(cPlay& play, cChara& owner, cFlowRun& flow) {
  flow.bRunning = true;
  ++flow.nStarts;
  flow.nCurrent = 0;
  flow.nTicksRun = 0;
  flow.bMsgKept = false;
  for (cCmdRun& c : flow.aCmds) c.bDone = false;
  // This blocks FireTrigger from starting the flow again until ResetFrameMarks runs.
  flow.bStartedThisFrame = true;
  const int g = FlowGroupIndex(*flow.pDef);
  if (flow.pDef->nTrigger == kTrigAlways && g != 0) {
    owner.flows.idBusy[static_cast<std::size_t>(g)] = 1;
    owner.flows.idStarted[static_cast<std::size_t>(g)] = 1;
  }
  if (!flow.aCmds.empty() && flow.pDef->nTrigger == kTrigStageStart) RunStageStartFlow(play, owner, flow);
}

void EndFlow(cChara& owner, cFlowRun& flow) {
  if (!flow.bRunning) return;
  flow.bRunning = false;
  flow.aArrangements.clear();
  ResetCommands(flow);
  ReleaseGroup(owner, flow);
  // The animations a flow started end with it.
  RemoveTaggedAnims(owner, flow.nKey);
}

// Unlike EndFlow this keeps bRunning and the flow's animations; bStopped makes triggers and ticks
// skip the flow and is not cleared here.
void StopFlow(cChara& owner, cFlowRun& flow) {
  flow.bStopped = true;
  if (!flow.bRunning) return;
  ResetCommands(flow);
  ReleaseGroup(owner, flow);
}

void PauseFlow(cFlowRun& flow) { flow.bPaused = true; }
void ResumeFlow(cFlowRun& flow) { flow.bPaused = false; }

void RemoveTaggedAnims(cChara& owner, int key) {
  std::erase_if(owner.flows.anims, [key](const TaggedAnim& a) { return a.nKey == key; });
}

void FreezeTaggedAnims(cChara& owner, int key) {
  std::erase_if(owner.flows.anims, [key](const TaggedAnim& a) { return a.nKey == key && a.bFinished; });
  for (TaggedAnim& a : owner.flows.anims)
    if (a.nKey == key) a.bFrozen = true;
}

void UnfreezeTaggedAnims(cChara& owner, int key) {
  for (TaggedAnim& a : owner.flows.anims)
    if (a.nKey == key) a.bFrozen = false;
}
