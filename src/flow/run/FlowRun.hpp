#pragma once
// The run state of a character's flows: one cFlowRun per flow of the
// character's own copy of its flow list, one cCmdRun per command of the flow,
// and what the character keeps besides (group tables, pending removals, the
// queued item flow changes, the animations its flows started).
#include <array>
#include <cstdint>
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

// The run state of one command of a running flow. pDef points into the
// character's own copy of the flow (arrangements write to it).
struct cCmdRun {
  cEdCmd* pDef = nullptr;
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
  int nStarts = 0;  // how often the flow has started (a command may restart it)
  bool bBreak = false;
  bool bMsgKept = false;
  std::vector<Arrangement> aArrangements;
};

// A command animation started by a flow, tagged with the flow's key (-1 for
// item commands): ending the flow removes it, pausing freezes it.
struct TaggedAnim {
  int nKey = -1;
  int nAnim = 0;
  int nSkipTicks = 0;
  int nHoldTicks = 0;
  int nTicks = 0;        // ticks it has played
  bool bFinished = false;  // it has reached its last frame
  bool bFrozen = false;
};

// Flow groups are numbered by the flow's int8 group number.
constexpr int kFlowGroupCount = 256;

// Everything about flows a character in play holds.
struct CharaFlows {
  std::vector<cEdFlow> list;  // the character's own copy of its flows
  std::vector<cFlowRun> runs;  // one per flow of the list, in the same order
  std::array<std::uint8_t, kFlowGroupCount> idBusy{};
  std::array<std::uint8_t, kFlowGroupCount> idStarted{};
  std::array<std::uint8_t, kFlowGroupCount> idRelease{};
  bool bReleasePending = false;
  bool bDeletePending = false;
  int nNextKey = 0;                         // the key of the next flow built
  std::vector<cEdCmd> queued;               // item flow changes waiting for the end of the tick
  std::vector<Arrangement> itemArrangements;  // made by item commands (kept on the hero)
  std::vector<TaggedAnim> anims;
};

// The group table index of a flow's group number (0: no group).
inline int FlowGroupIndex(const cEdFlow& f) { return static_cast<std::uint8_t>(f.nGroupId); }
