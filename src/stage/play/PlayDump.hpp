#pragma once
// The play as JSON for the state dump: every value the simulation keeps,
// positions at full precision.
#include <nlohmann/json.hpp>

class cPlay;

nlohmann::json PlayToJson(const cPlay& play);
