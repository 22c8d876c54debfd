#pragma once
// The run state of a character's flows: one cFlowRun per flow of the
// character's own copy of its flow list, one cCmdRun per command of the flow.
#include <vector>

#include "flow/EdFlow.hpp"
#include "flow/run/MoveWork.hpp"

// One parameter arrangement made by an arrange command, applied to the next
// command the flow starts: target kind, parameter slot, operation, value
// source and value (or variable index).
struct Arrangement {
  int nKind = 0, nSlot = 0, nOp = 0, nSource = 0, nValue = 0;
};

// A command's lead-in animation: the flow tick at which it starts, the
// animation, the ticks of it skipped when it did not fit before the command,
// and the ticks its last frame is held.
struct AnimScheduleEntry {
  int nTick = 0;
  int nAnim = 0;
  int nSkipTicks = 0;
  int nHoldTicks = 0;
};

// The run state of one command of a running flow.
struct cCmdRun {
  const cEdCmd* pDef = nullptr;
  bool bDone = false;   // finished in this run of the flow
  int nUseTicks = 0;    // computed when the flow's run states are built
  int nLeft = 0;        // ticks left; 0: not started
  int nStep = 0;        // ticks stepped so far
  MoveWork move;        // the working values of movement commands
};

// The run state of one flow of a character.
struct cFlowRun {
  int nIndex = 0;  // position in the character's flow list
  int nKey = 0;    // unique within the character; tags the flow's animations
  const cEdFlow* pDef = nullptr;
  std::vector<cCmdRun> aCmds;
  std::vector<AnimScheduleEntry> aAnimSchedule;
  bool bRunning = false, bPaused = false, bStopped = false, bDeleted = false;
  bool bConsidered = false, bStartedThisFrame = false;
  bool bLatched = false, bKeysHeld = false, bKeysArmed = false;
  int nCurrent = 0;
  int nTicksRun = 0;
  int nStartDir = 0;
  bool bBreak = false;
  bool bMsgKept = false;
  std::vector<Arrangement> aArrangements;
};
