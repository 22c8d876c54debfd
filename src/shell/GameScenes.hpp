#pragma once
// The scene objects the game runs: the stage scene for index 4; the other
// indices show their placeholder until their scenes exist.
void UseGameScenes();
