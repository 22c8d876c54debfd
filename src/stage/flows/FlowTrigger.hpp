#pragma once
// Triggers: starting a character's idle flows whose trigger fired and whose
// conditions and key sequences hold.
#include "stage/play/Play.hpp"

// Starts every idle flow of the character with this trigger whose conditions
// and key conditions hold. otherId names the object that caused it (or
// kNoChara); idFilter, when above 0, admits only flows of that ID.
void FireTrigger(cPlay& play, cChara& c, int trigger, int otherId, int idFilter);
// The start of a frame: no flow has been looked at or started in it yet.
void ResetFrameMarks(cChara& c);
// The first held of the ten direction tests of the pad (0 when none).
int StartDirection(const PADSTATE& pad);
