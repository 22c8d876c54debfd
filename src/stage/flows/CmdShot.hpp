#pragma once
// The shot, sword and summon commands.
#include "stage/flows/CmdCall.hpp"

int CmdShot(CmdCall& call);
int CmdSword(CmdCall& call);
int CmdSummonBlock(CmdCall& call);
int CmdSummonChara(CmdCall& call);
int CmdSummonItem(CmdCall& call);
// A sword command lasts its sword's frames.
void PrepareSword(const cPlay& play, const cChara& c, cCmdRun& run);
