#pragma once
// Conditions of flows, of command condition lists and of placed objects,
// evaluated for one character.
#include <vector>

#include "stage/play/Play.hpp"

// Mode 0: every condition holds (an empty list holds); 1: at least one holds
// (an empty list does not); any other mode: false.
bool CheckConditions(cPlay& play, const std::vector<cEdCond>& conds, int mode, const cChara& self);
bool CheckCondition(cPlay& play, const cEdCond& cond, const cChara& self);
