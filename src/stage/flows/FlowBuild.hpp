#pragma once
// Building the run state of a character's flows, and adding and removing
// flows while the character is in play.
#include <vector>

#include "stage/play/Play.hpp"

// Takes the character's flows from its record into its own copy and builds
// one run state per flow (loops expanded, use ticks, lead-in animations).
void BuildFlows(cPlay& play, cChara& c);
// Inserts copies of the flows at the position (appended when it is -1 or not
// below the list size); their key sequences must fail once before they can
// start, unless they hold keys.
void AddFlows(cPlay& play, cChara& c, const std::vector<cEdFlow>& flows, int position);
// Refreshes indices and links of the run states after the list changed.
void RebuildFlowLinks(cChara& c);
// Ends the flow, removes its animations and takes it out of the character.
void RemoveFlow(cChara& c, int index);
// Removes every flow with that ID (all of them for 0); the index of the first
// removed, or -1.
int RemoveFlowsById(cChara& c, int id);
