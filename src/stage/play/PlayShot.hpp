#pragma once
// Attack objects (projectiles and swords) and items in play.
#include <vector>

#include "flow/EdShot.hpp"
#include "stage/StageRecords.hpp"
#include "stage/play/PlayChara.hpp"

// What a launcher hands over for one projectile: the top-left corner in world
// dots, the velocity in dots per frame, the clone index, and the range (hbl)
// and life time (tenths of a second) already increased for the clone.
struct ShotLaunch {
  double x = 0.0, y = 0.0;
  double vx = 0.0, vy = 0.0;
  int nClone = 0;
  int nRange = 0;
  int nLife = 0;
};

class cShot {
 public:
  int nId = 0;
  bool bSword = false;
  int nOwner = kNoChara;
  int nSide = kSidePlayer;
  int nForce = 0;
  cEdShot rec;  // the record that made it
  int nClone = 0;

  // The box: world dots, edges included.
  double left = 0.0, top = 0.0, w = 16.0, h = 16.0;
  // The velocity its pattern steers (dots per sub-step) and the speed of the
  // pattern (dots per sub-step); the step it moved by in the last sub-step.
  double velX = 0.0, velY = 0.0;
  double speed = 0.0;
  double accel = 0.0;  // added to the speed each sub-step
  double stepX = 0.0, stepY = 0.0;
  int nMoveKind = 0;
  bool bFacesRight = false;
  bool bFalling = false;

  int nTicks = 0;       // sub-steps since launch
  int nLife = -1;       // sub-steps left while the life switch is on (-1: off)
  int nTimer = -1;      // sub-steps left of the range (-1: off)
  int nSteerUntil = 0;  // homing: the tick it stops steering
  int nHomed = kNoChara;
  double wavePhase = 0.0;
  double crossX = 0.0, crossY = 0.0;
  bool bWaveStarted = false;

  // Swords: the frame shown, the sub-steps it has shown, and the frame its
  // box was last placed for (the one drawn; -1 before the first).
  int nFrame = 0;
  int nFrameSteps = 0;
  int nShownFrame = -1;

  std::vector<int> hitList;
  bool bPresent = true, bVisible = false;
  bool bFinished = false;

  PlayRect Box() const { return {left, top, left + w - 1, top + h - 1}; }
  bool Pierces(bool blockChara) const { return (blockChara ? rec.bPierceBlockChara : rec.bPierceChara) != 0; }
  bool HasHitValue() const { return rec.nPower != 0 || rec.nImpact != 0 || rec.nItemKind != 0; }
};

// An item in play: a copy of its placed (or palette) record, its box and life.
class cItem {
 public:
  int nId = 0;
  cStageItem rec;
  int nSizeFactor = 1;
  double cellLeft = 0.0, cellTop = 0.0;  // its drawn cell (32 x size factor)
  PlayRect box;
  bool bPresent = false, bVisible = false, bCondHeld = false, bRemoved = false;
  int nLife = 0x7FFFFFFF;  // sub-steps; the largest int is endless
};
