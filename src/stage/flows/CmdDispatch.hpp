#pragma once
// The dispatch tables of the command kinds: forty in character numbering and
// twenty-five in item numbering (kept in CmdTable.cpp).
#include "stage/flows/CmdCall.hpp"

// The handler of a character kind (a do-nothing handler outside the table).
CmdHandler CharaCmdHandler(int charaKind);
// The preparation of a character kind, or null when the kind has none.
CmdPrepare CharaCmdPrepare(int charaKind);
// The handler of an item kind (a do-nothing handler outside the table).
CmdHandler ItemCmdHandler(int itemKind);
