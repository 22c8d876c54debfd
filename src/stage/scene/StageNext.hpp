#pragma once
// Where a stage clear leads straight away: the stage file the clear command
// named, or the area it numbered of the stage being played.
#include <string>

#include "stage/play/Play.hpp"

// The stage file to play next (its newest numbered version), or empty when
// the clear named none (no clear command, a world clear) or no such file
// exists.
std::string NextStageFile(const StageClearRequest& request, const std::string& currentPath);
