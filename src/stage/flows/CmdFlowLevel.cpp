/*
 * Handlers for the kinds that do nothing on their ticks, the game wait and the arrangement. Each
 * handler answers 0.
 */
#include "stage/flows/CmdFlowLevel.hpp"

int CmdNothing(CmdCall&) { return 0; }

int CmdGameWait(CmdCall& call) {
  // Once, on the command's first tick; its use time then runs as usual.
  if (call.run && call.run->nStep != 0) return 0;
  WaitRequest r;
  // The value is counted in tenths at 6 frames each, so p0 = 5 waits 30 frames.
  r.nTimedFrames = CmdParam(call.cmd, 0) * 6;
  if (r.nTimedFrames > 0 && call.play.Services().TakesWaits()) call.play.Services().WaitModal(r);
  return 0;
}

int CmdArrange(CmdCall& call) {
  Arrangement a{CmdParam(call.cmd, 0), CmdParam(call.cmd, 1), CmdParam(call.cmd, 2), CmdParam(call.cmd, 3),
                CmdParam(call.cmd, 4)};
  // An item command with no hero in play keeps no arrangement.
  if (call.flow)
    call.flow->aArrangements.push_back(a);
  else if (cChara* hero = call.play.Hero())
    hero->flows.itemArrangements.push_back(a);
  return 0;
}
