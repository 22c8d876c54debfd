#pragma once
// Hands the flow engine to a play: building flows as characters enter play,
// the frame marks, triggers, the flows' ticks and appearance conditions.
#include "stage/play/Play.hpp"

// Fills play.flows; call it before SetStage.
void InstallFlowRunner(cPlay& play);
