#pragma once
// The item command "フローの変更": adds, replaces or deletes flows of the
// character that takes the item.
#include "stage/flows/CmdCall.hpp"

// The item handler: during the character's own flow tick (the hero's, as a
// rule) the command is queued on it and runs after its flows; otherwise it
// runs now.
int ItemFlowChange(CmdCall& call);
// Runs a flow change on the character: p0 0 add, 1 replace the flows of ID
// p1, 2 delete the flows of ID p1 (every flow for ID 0).
void ExecuteFlowChange(cPlay& play, cChara& c, const cEdCmd& cmd);
