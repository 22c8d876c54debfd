#pragma once
// Loop expansion of a flow's command list: every loop command is replaced by
// the block of commands it repeats, copied as often as it asks.
#include <cstddef>
#include <vector>

#include "flow/EdFlow.hpp"

// The most commands one flow may hold after expansion: a loop asking for more
// is cut at this size.
constexpr std::size_t kMaxFlowCmds = 20000;

// Expands every loop command of the list (p0 repeat count, p1 number of
// following commands; loops inside a repeated block are expanded in every
// copy). Answers false when the expansion was cut at `cap` commands.
bool ExpandLoops(std::vector<cEdCmd>& cmds, std::size_t cap = kMaxFlowCmds);
