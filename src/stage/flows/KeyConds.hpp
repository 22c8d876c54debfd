#pragma once
// Key-condition sequences of flows, matched against the run histories of the
// hero's pad.
#include <vector>

#include "input/Pad.hpp"
#include "stage/play/Play.hpp"

// Does the sequence match the pad's histories now, with a gap of up to
// `gap` history frames before each earlier step? `facesLeft` mirrors the
// direction slots of steps that are relative to the facing. `heldBefore`:
// the sequence held at the last check and the flow holds keys, so only its
// last step must hold.
bool MatchKeySequence(const PADSTATE& pad, const std::vector<cEdKeyCond>& steps, int gap, bool facesLeft,
                      bool heldBefore);
// Whether one step holds on the pad now (its newest runs).
bool KeyStepHoldsNow(const PADSTATE& pad, const cEdKeyCond& step, bool facesLeft);

// The key test of a flow, with its hold and edge state (true when the flow
// has no key steps).
bool CheckKeyConds(cPlay& play, cChara& self, cFlowRun& flow);
