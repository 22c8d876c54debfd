#include "stage/flows/FlowInstall.hpp"

#include "stage/flows/CmdRun.hpp"
#include "stage/flows/Conditions.hpp"
#include "stage/flows/FlowBuild.hpp"
#include "stage/flows/FlowTick.hpp"
#include "stage/flows/FlowTrigger.hpp"

void InstallFlowRunner(cPlay& play) {
  FlowRunner& r = play.flows;
  r.Build = [](cPlay& p, cChara& c) { BuildFlows(p, c); };
  r.FrameStart = [](cPlay&, cChara& c) { ResetFrameMarks(c); };
  r.RunTick = [](cPlay& p, cChara& c, bool dying) { return RunFlowsTick(p, c, dying); };
  r.Fire = [](cPlay& p, cChara& c, int trigger, int other, int filter) { FireTrigger(p, c, trigger, other, filter); };
  r.RunItem = [](cPlay& p, cChara& c, const std::vector<cEdCmd>& cmds) { return RunItemCommands(p, c, cmds); };
  r.Holds = [](const cPlay& p, const std::vector<cEdCond>& conds, int mode) {
    // The play asks through a const view; conditions draw random numbers
    // from it, and the play is never a const object.
    cPlay& play = const_cast<cPlay&>(p);
    const cChara* hero = play.Hero();
    if (!hero) return true;
    return CheckConditions(play, conds, mode, *hero);
  };
}
