#pragma once
// Starting and stepping one command of a flow, the arrangements applied to a
// command as it starts, and item command lists.
#include <vector>

#include "stage/flows/CmdCall.hpp"

// Applies the arrangements in order to the command, then empties the list.
void ApplyArrangements(cPlay& play, cChara& self, std::vector<Arrangement>& list, cEdCmd& cmd);
// Ticks left := use ticks; done, step and working values cleared; unless the
// command is an arrangement, the flow's arrangements are applied to it.
void StartCommand(cPlay& play, cChara& self, cFlowRun& flow, cCmdRun& run);
// Calls the handler once and counts the tick down; true when the command
// has finished (it runs max(use ticks, 1) ticks).
bool RunCommandStep(cPlay& play, cChara& self, cFlowRun& flow, cCmdRun& run);

// What an item command list ended with.
enum ItemListResult { kItemListDone = 0, kItemListStageClear = 1, kItemListDied = 2 };
// Runs an item's command list at once, each command once.
int RunItemCommands(cPlay& play, cChara& self, const std::vector<cEdCmd>& list);
