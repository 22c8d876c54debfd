#pragma once
// The stage of the play: the stage being played, the copy that every restart
// restores it from, and the hero's record as it was placed.
#include "stage/Stage.hpp"

cStage& PlayStage();
cStage& KeptStage();
cStageChara& HeroCopy();

// Kept heroes in the play record (saves) carry a placed character record of
// this format; call once before reading or writing saves.
void UseStageCharaForKeptHeroes();
