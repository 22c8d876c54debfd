#include "stage/flows/FlowTrigger.hpp"

#include <utility>

#include "data/SystemData.hpp"
#include "stage/flows/Conditions.hpp"
#include "stage/flows/FlowState.hpp"
#include "stage/flows/KeyConds.hpp"

namespace {

// The flow's conditions, with the latch of flows that need them once only.
bool FlowConditionsHold(cPlay& play, cChara& c, cFlowRun& flow) {
  const cEdFlow& def = *flow.pDef;
  if (def.conds.empty()) return true;
  if (def.bCondLatch && flow.bLatched) return true;
  if (!CheckConditions(play, def.conds, def.nCondMode, c)) return false;
  flow.bLatched = true;
  return true;
}

bool MayStart(cPlay& play, cChara& c, cFlowRun& flow, int otherId) {
  const cEdFlow& def = *flow.pDef;
  if (def.bHitToTarget && otherId != kNoChara) {
    const int slot = def.nHitTargetSlot;
    const bool slotOk = slot >= 0 && slot < kTargetSlots;
    const int kept = slotOk ? c.targets[static_cast<std::size_t>(slot)] : kNoChara;
    if (slotOk) play.SetTarget(c, slot, otherId);
    if (FlowConditionsHold(play, c, flow) && CheckKeyConds(play, c, flow)) return true;
    if (slotOk) play.SetTarget(c, slot, kept);
    return false;
  }
  return FlowConditionsHold(play, c, flow) && CheckKeyConds(play, c, flow);
}

}  // namespace

int StartDirection(const PADSTATE& pad) {
  for (int i = 0; i < kPadDirectionLists; ++i)
    if (pad.dirRuns[static_cast<std::size_t>(i)][0].state != 0) return i;
  return 0;
}

void FireTrigger(cPlay& play, cChara& c, int trigger, int otherId, int idFilter) {
  // A trigger fired while a command runs (on another character) hands the
  // cursor back afterwards.
  FlowCursor& cursor = play.flowCursor;
  cChara* const outerChara = cursor.chara;
  cFlowRun* const outerFlow = cursor.flow;
  cCmdRun* const outerCmd = cursor.cmd;
  cursor.chara = &c;
  // A flow is examined once per frame; the project may let it be examined on
  // every firing, or take the once-per-frame mark before the other tests.
  const SystemData& sys = play.SystemSettings();
  const bool everyFiring = sys.Option(kOptFlowExaminedOnEveryFiring) != 0;
  const bool markFirst = !everyFiring && sys.Option(kOptFlowExaminedFirst) != 0;
  const auto examinedBefore = [](cFlowRun& flow) { return std::exchange(flow.bConsidered, true); };
  CharaFlows& f = c.flows;
  for (std::size_t i = 0; i < f.runs.size(); ++i) {
    cFlowRun& flow = f.runs[i];
    const cEdFlow& def = *flow.pDef;
    if (def.nTrigger != trigger) continue;
    if (markFirst && examinedBefore(flow)) continue;
    if (flow.bRunning || flow.bPaused || flow.bStopped || flow.bStartedThisFrame) continue;
    const int g = FlowGroupIndex(def);
    if (trigger == kTrigAlways && g != 0 &&
        (f.idBusy[static_cast<std::size_t>(g)] || f.idStarted[static_cast<std::size_t>(g)]))
      continue;
    if (idFilter > 0 && idFilter != def.nFlowId) continue;
    if (!everyFiring && !markFirst && examinedBefore(flow)) continue;
    if (!MayStart(play, c, flow, otherId)) continue;
    // The hero and every other character read pad 0.
    flow.nStartDir = StartDirection(play.Pad());
    StartFlow(play, c, flow);
  }
  cursor.chara = outerChara;
  cursor.flow = outerFlow;
  cursor.cmd = outerCmd;
}

void ResetFrameMarks(cChara& c) {
  for (cFlowRun& flow : c.flows.runs) flow.bConsidered = flow.bStartedThisFrame = false;
  c.flows.idStarted.fill(0);
}
