#pragma once
// How a play of one stage file begins: the play record is set up afresh and
// the stage is loaded into the stage of the play.
#include <string>

struct StageLoader;

// The resets of a new game (without the world map and the lives), then the
// stage is loaded for play (versionSearch: take the newest numbered file).
// Then stage number and run count 1; lives endless when the play comes from
// FreeStage or the command line, or when the project gives free plays endless
// lives, otherwise the project's free-play lives; the stage is recorded as the
// current one. False when the stage does not load.
bool StartSingleStage(const std::string& path, bool versionSearch, const StageLoader* loader);
