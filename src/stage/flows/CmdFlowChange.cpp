#include "stage/flows/CmdFlowChange.hpp"

#include "stage/flows/FlowBuild.hpp"

int ItemFlowChange(CmdCall& call) {
  // Never while the character's own flows are being run or fired: they are
  // being walked through.
  if (call.play.flowCursor.chara == &call.self) {
    call.self.flows.queued.push_back(call.cmd);
    return 0;
  }
  ExecuteFlowChange(call.play, call.self, call.cmd);
  return 0;
}

void ExecuteFlowChange(cPlay& play, cChara& c, const cEdCmd& cmd) {
  const int id = CmdParam(cmd, 1);
  switch (CmdParam(cmd, 0)) {
    case 0:
      AddFlows(play, c, cmd.flows, -1);
      break;
    case 1:
      AddFlows(play, c, cmd.flows, RemoveFlowsById(c, id));
      break;
    case 2:
      RemoveFlowsById(c, id);
      break;
    default:
      break;
  }
}
