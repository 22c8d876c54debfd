#pragma once
// The lead-in animations of a flow: each command that asks for one gets an
// entry so that its animation ends when the command starts.
#include <vector>

#include "flow/run/FlowRun.hpp"

// What the schedule needs of one command of the flow.
struct LeadAnimCmd {
  int nUseTicks = 0;
  bool bNoWait = false;
  int nAnim = 0;       // 0: no lead-in animation
  int nAnimTicks = 0;  // the animation's length up to its stop frame, in ticks
  int nHoldTicks = 0;  // how long the animation holds its last frame
};

std::vector<AnimScheduleEntry> BuildAnimSchedule(const std::vector<LeadAnimCmd>& cmds);
