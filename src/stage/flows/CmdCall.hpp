#pragma once
// What a command handler is called with, and the handler and preparation
// signatures the command table holds.
#include "flow/run/FlowRun.hpp"
#include "stage/play/Play.hpp"

struct CmdCall {
  cPlay& play;
  cChara& self;
  const cEdCmd& cmd;
  cFlowRun* flow = nullptr;  // the flow running the command; null for item commands
  cCmdRun* run = nullptr;    // its run state; null for item commands (they run once)
};

// Called on every tick of the command's use time (item commands: once).
// Answers 0, or 1 when an item command requests a stage clear.
using CmdHandler = int (*)(CmdCall&);

// Called when the flow's run states are built, after nUseTicks is computed:
// kinds that work out their speed, radius or air time here may change it.
using CmdPrepare = void (*)(const cPlay&, const cChara&, cCmdRun&);

// Parameter i of a command; a list too short for it is reported as a list
// access out of range and the first parameter is used instead.
int CmdParam(const cEdCmd& cmd, int i);
