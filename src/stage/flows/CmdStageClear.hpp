#pragma once
// "ステージクリア": ends the stage as cleared, with where play goes next.
#include "stage/flows/CmdCall.hpp"

// Character handler (0) and item handler (1: the item list stops here).
int CmdStageClear(CmdCall& call);
int ItemStageClear(CmdCall& call);
