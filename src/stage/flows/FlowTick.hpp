#pragma once
// Running a character's flows for one tick.
#include "stage/play/Play.hpp"

// One tick of one flow; true when its last command has finished.
bool RunFlowTick(cPlay& play, cChara& c, cFlowRun& flow);
// One tick of the character's running flows (dying: only its death flows),
// then the queued item flow changes, the deletions and the group
// releases of the tick. True when the character has to be removed: a command
// removed it, or its HP is 0 or less.
bool RunFlowsTick(cPlay& play, cChara& c, bool dying);
