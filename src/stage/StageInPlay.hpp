#pragma once
// The stage of the play: the stage being played, the copy that every restart
// restores it from, and the hero's record as it was placed.
#include "stage/Stage.hpp"

cStage& PlayStage();
cStage& KeptStage();
cStageChara& HeroCopy();
