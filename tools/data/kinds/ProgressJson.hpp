#pragma once
// The play record (GameProgress) in JSON, shared by the files that hold one:
// story slots, the challenge progress and replays.
#include "../JsonRecord.hpp"
#include "data/GameProgress.hpp"

json ProgressToJson(GameProgress& p);
void ProgressFromJson(GameProgress& p, const json& j, const std::string& where);
