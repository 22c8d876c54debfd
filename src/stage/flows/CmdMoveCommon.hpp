#pragma once
// What the movement commands share: direction codes and how they resolve for
// a facing and a controller, unit vectors and angles, the speeds of a
// movement record, and the hand-over of a velocity to the character.
#include <cstddef>

#include "stage/flows/CmdCall.hpp"

// Direction codes of movement records.
enum MoveDir : int {
  kDirNone = -1,  // the controller holds no direction
  kDirFront = 0, kDirBack = 1, kDirLeft = 2, kDirRight = 3, kDirFrontY = 4, kDirBackY = 5,
  kDirUp = 6, kDirDown = 7, kDirUpLeft = 8, kDirDownLeft = 9, kDirUpRight = 10, kDirDownRight = 11,
  kDirInput = 12,
};

// Facing requests.
constexpr int kFaceNone = 0, kFaceLeft = 1, kFaceRight = 2;

// The code (2..11) of the pad's direction bits, kDirNone for none (or left
// and right together).
int DirOfPadBits(unsigned bits);
// The code of a flow's start direction (the first of the ten direction states
// that held: 0 none, 1 left, 2 right, 3 up, 4 down, 5 up-left, 6 down-left,
// 7 up-right, 8 down-right, 9 any).
int DirOfStartState(int state);
// Resolves a code for a facing; input is the controller's code for 12. A
// character that cannot move vertically turns the diagonals of the
// controller into left and right.
int ResolveDir(int code, bool faceRight, int input, bool vertical);
// The unit vector of a resolved code (y grows downwards); zero for others.
MovePoint UnitOf(int dir);
// The velocity of speed v at angle a from a resolved code's base angle: 0
// degrees points left and angles grow towards up.
MovePoint AngleVelocity(int dir, double angle, double v);
// The facing a resolved code requests.
int FacingOf(int dir);
// The facing request of a horizontal velocity.
int FacingOfVx(double vx);

// Characters that fly may move vertically.
inline bool MovesVertically(const cChara& c) { return c.Flying(); }
MovePoint CentreOf(const cChara& c);
// The character's target in a slot (0..3) when it is in play and not dying.
const cChara* LiveTarget(const cPlay& play, const cChara& c, int slot);
// The controller's direction now (the hero's pad) and when the flow started.
int InputDirNow(const cPlay& play, const cChara& c);
int InputDirAtStart(const CmdCall& call);

// v of the record in dots per tick, with the character's clone value.
double MoveSpeed(const cPlay& play, const cChara& c, const cEdMove& m);
// The angle of the record with the clone value, mirrored for a character
// whose base direction is right when the record asks, in 0..359.
int MoveAngle(const cChara& c, const cEdMove& m);
// The record's target offsets in dots, negated per axis when mirrored is true
// and the record mirrors that axis.
MovePoint TargetOffsets(const cEdMove& m, bool mirrored);
// Parameter i of a command, 0 when the list is shorter.
int CmdParam(const cEdCmd& cmd, std::size_t i);

// Hands a velocity and a facing request to the character as the command's
// movement record says (fixed facing, kept facing, inertia, animation).
void ApplyMove(CmdCall& call, double vx, double vy, int facing, bool forceFacing = false);

// The record's distance in dots, with the clone value.
double MoveDistance(const cChara& c, const cEdMove& m);

// On the first tick of each start of the command: clears the working values
// and sets the speed (by the time-and-distance rule when `speedRules`) and
// the inertial cap, in dots per tick. True on that tick.
bool BeginMove(CmdCall& call, bool speedRules);
