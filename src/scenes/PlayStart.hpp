#pragma once
// How each kind of play begins: the play record is set up for a new story
// game, a stored story slot, the challenge mode or one stage file, and the
// stage is loaded into the stage of the play.
#include <string>

#include "data/GameProgress.hpp"

struct StageLoader;

// The resets of a new game (without the world map and the lives), then the
// stage is loaded for play (versionSearch: take the newest numbered file).
// Then stage number and run count 1; lives endless when the play comes from
// FreeStage or the command line, or when the project gives free plays endless
// lives, otherwise the project's free-play lives; the stage is recorded as the
// current one. False when the stage does not load.
bool StartSingleStage(const std::string& path, bool versionSearch, const StageLoader* loader);

// A new story game: the resets of every new play, the map's start cell and
// the project's story lives.
void NewGame(GameProgress& p);
// A stored story slot; the lives follow the project's story settings. False
// (the play record unchanged) when the slot does not read.
bool LoadStoryGame(GameProgress& p, int slot);
// The challenge progress, or a fresh one when it does not read.
void LoadChallengeGame(GameProgress& p);

// Loads a stage named by the game's files for play, newest numbered file
// first. False when it does not load; the message names the file.
bool LoadPlayStage(const std::string& name);
// The box shown when a stage file does not load.
void StageLoadFailedBox(const std::string& name);

// A stage entered from the world map: recorded as the current stage with its
// start-point data, its stage number, run count 1 (a new run), and the lives:
// with the lives stock the stored extra lives + 1 (endless when story lives
// are), else the project's story lives.
void BeginMapStage(GameProgress& p, const std::string& file, const StartPoint& start, int stageNumber);
// A challenge stage (numbered from 1) that has been loaded: recorded as the
// current stage, run count 1 (a new run), the project's challenge lives.
void BeginChallengeStage(GameProgress& p, int stageNumber);
