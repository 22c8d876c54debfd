#pragma once
// The scene objects the game runs: the stage scene for index 4; the other
// indices show their placeholder until their scenes exist. replaySaveDialog:
// F1 and F2 ask for the replay's name in the save dialog (otherwise, as a
// box takes its default, the replay is saved under the proposed name).
void UseGameScenes(bool replaySaveDialog);
