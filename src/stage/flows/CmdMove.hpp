#pragma once
// The movement commands: each tick a handler works out a velocity and hands
// it to the character, whose physics moves it against the blocks. The
// preparations run when the flow's run states are built.
#include "stage/flows/CmdCall.hpp"

// The preparations change the use time where a kind works it out. The
// handlers set up their working values (speed, radius, lag, jump speed) on
// the first tick of each start, so a command start may clear them all.
//
// "直線移動" (2), "地上折り返し移動" (3), "突撃移動" (5) and "画面外回避移動" (7):
// the speed-and-distance mode lasts distance / speed.
void PrepareMoveSpeed(const cPlay& play, const cChara& c, cCmdRun& run);
// "円移動" (4): the speed mode lasts the arc / angular speed.
void PrepareCircle(const cPlay& play, const cChara& c, cCmdRun& run);
// "ジャンプ" (10): the use time becomes the air time.
void PrepareJump(const cPlay& play, const cChara& c, cCmdRun& run);

int MoveLinear(CmdCall& call);       // 2
int MoveGroundTurn(CmdCall& call);   // 3
int MoveCircle(CmdCall& call);       // 4
int MoveCharge(CmdCall& call);       // 5
int MoveHoming(CmdCall& call);       // 6
int MoveAvoidScreen(CmdCall& call);  // 7
int CancelMove(CmdCall& call);       // 8
int ChangeDir(CmdCall& call);        // 9
int Jump(CmdCall& call);             // 10
int Warp(CmdCall& call);             // 20
