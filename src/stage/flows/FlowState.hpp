#pragma once
// Starting, ending, stopping, pausing and resuming one flow of a character,
// and the command animations tagged with a flow.
#include "stage/play/Play.hpp"

// Starts the flow from its first command (a "before stage start" flow runs
// its no-wait commands of the later kinds at once and ends).
void StartFlow(cPlay& play, cChara& owner, cFlowRun& flow);
// Ends a running flow: its commands are reset, its animations removed, and
// its group is released at the end of the tick.
void EndFlow(cChara& owner, cFlowRun& flow);
// Stops the flow for good.
void StopFlow(cChara& owner, cFlowRun& flow);
void PauseFlow(cFlowRun& flow);
void ResumeFlow(cFlowRun& flow);

// Removes the animations tagged with the key.
void RemoveTaggedAnims(cChara& owner, int key);
// Pausing a flow: its finished animations go, the others freeze.
void FreezeTaggedAnims(cChara& owner, int key);
void UnfreezeTaggedAnims(cChara& owner, int key);
