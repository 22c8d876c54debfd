#pragma once
// The commands that act on the flow or the whole play: the wait, the game
// wait, the arrangement and the loop (whose work is done when the flow is
// built), and the kinds whose handlers later work brings.
#include "stage/flows/CmdCall.hpp"

// Kinds 0, 1 and 39: nothing happens on their ticks.
int CmdNothing(CmdCall& call);
// "ゲームウエイト": the whole play stops for p0 tenths of a second.
int CmdGameWait(CmdCall& call);
// "アレンジ": the arrangement is kept for the next command the flow starts
// (for item commands: the next item command).
int CmdArrange(CmdCall& call);
