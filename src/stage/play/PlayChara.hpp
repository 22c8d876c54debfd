#pragma once
// A character in play: the hero or a computer character, made from a copy of
// its placed (or summoned) record, with its motion state, rectangles,
// statuses, contacts, targets and look.
#include <array>
#include <cstdint>
#include <vector>

#include "flow/run/FlowRun.hpp"
#include "stage/StageRecords.hpp"
#include "stage/play/CharaEffectRun.hpp"

constexpr int kSidePlayer = 0;
constexpr int kSideComputer = 1;
constexpr int kForceCount = 8;
constexpr int kTargetSlots = 4;
constexpr int kNoChara = -1;
// Character variables 0 to 8 (v1 to v8 and the unused 0).
constexpr int kCharaVarCount = 9;

// The basic animations of an animation set.
enum BasicAnim { kAnimStand = 0, kAnimMove = 1, kAnimFly = 2, kAnimFlyMove = 3 };

// A rectangle in world dots, edges included.
struct PlayRect {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  bool Overlaps(const PlayRect& o) const {
    return right >= left && bottom >= top && o.right >= o.left && o.bottom >= o.top && left <= o.right &&
           o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// A box inside the character's drawn cell: offset and size in dots.
struct BoxShape {
  int dx = 0, dy = 0, w = 0, h = 0;
};

// A recent attacker and the sub-steps it is still refused for.
struct GuardEntry {
  int nId = kNoChara;
  int nLeft = 0;
};

// A standing effect of a block (speed change, push left or right) running for
// its remaining sub-steps.
struct StandEffectRun {
  int nKind = 0;
  int nX = 0;
  int nLeft = 0;
};

class cChara {
 public:
  int nId = kNoChara;   // unique within the play; targets and guards hold ids
  int nPlaced = -1;     // index of the placed record, -1 when summoned
  int nClone = 0;
  bool bHero = false;
  cStageChara rec;
  // Where and how it entered play: the body's top-left and whether it faced
  // right (its base direction).
  double homeLeft = 0.0, homeTop = 0.0;
  bool bBaseRight = false;

  // Motion (world dots, dots per sub-step).
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  double prevLeft = 0.0, prevTop = 0.0;
  double vx = 0.0, vy = 0.0;
  double inertiaX = 0.0, inertiaY = 0.0;
  double moveCmdSpeed = 0.0;  // the speed of the last movement command, dots per sub-step
  double forcedVx = 0.0, forcedVy = 0.0;
  bool contactLeft = false, contactRight = false, contactTop = false, contactBottom = false;
  int nStandCell = -1;  // cell index under the character after its last landing test
  int nPrevStandCell = -1;
  int nAirCount = 0;
  bool bFalling = false, bJumping = false, bInJump = false, bHeadBump = false;
  bool bKnockedBack = false, bRiding = false;
  int nRideTarget = kNoChara;
  double rideLeft = 0.0, rideTop = 0.0;
  bool bTouchesBlockChara = false, bStandsOnBlockChara = false;
  int nLastWallSide = 0;  // the side a block last stopped it on: 0 none, 1 left, 2 right

  // Per-tick requests.
  bool bStopped = false, bDecelX = true, bDecelY = true, bMovedByCmd = false, bJumpedThisTick = false;

  // Jump state.
  int nJumpCount = 0;
  bool bJumpReady = true;
  bool bJumpBlockJump = false;  // a jump started by a standing effect is running
  int nJumpBlockApex = 0;       // sub-steps to its apex
  bool bJumpForbidden = false;

  // Standing effects and items under the hero.
  StandEffectRun standEffect;
  int nItemCoolDown = 0;

  // Boxes and rectangles.
  BoxShape bodyShape, boxAShape, boxBShape, itemShape;
  PlayRect boxA, boxB, itemBox;
  int nDrawSize = 32;  // the drawn cell: 32 x size factor

  // Statuses.
  int hp = 0, sp = 0;
  std::vector<int> vars = std::vector<int>(kCharaVarCount, 0);
  std::array<int, kTargetSlots> targets{kNoChara, kNoChara, kNoChara, kNoChara};
  int nSummoner = kNoChara;
  bool bSummonerReport = false;
  int nReportFlow = 0;
  int nGuard = 0;
  std::vector<GuardEntry> attackers;
  int nGrace = 0;  // sub-steps after a change of the flying state
  // The hero's position saved at a change of its flying state, and whether
  // the first death during the grace puts it back there instead.
  bool bGraceSaved = false, bGraceRestore = false;
  double graceLeft = 0.0, graceTop = 0.0;

  // Life in play.
  bool bPresent = false, bVisible = false, bInView = false, bActive = false, bWasActive = false;
  bool bViewTestOff = false, bDying = false, bRemove = false, bRemoved = false;
  bool bCondHeld = false;   // latched appearance conditions have held once
  int nLife = 0x7FFFFFFF;   // sub-steps left; the largest int is endless
  int nDeathFrames = -1;    // frames the death has been drawn (hero), -1 before death

  // Look.
  int nPictureSource = 1, nPicture = 0, nGraphicOffset = 0, nAnimSet = 0;
  int nBasicAnim = kAnimStand;
  int nAnimStep = 0, nAnimTime = 0;
  bool bHoldDrawX = false, bHoldDrawY = false;
  double heldX = 0.0, heldY = 0.0;
  int nGaugeFrames = 0;
  int nGaugeBar = 0, nGaugeChange = 0;
  // The running character effect: the appearance effect from set-up, the
  // death effect while dying.
  CharaEffectRun effect;

  // Flows: the character's own copy of its flows and their run state.
  CharaFlows flows;

  // Derived from the record.
  int Side() const { return rec.nSide; }
  int Force() const { return rec.nForce; }
  bool PlayerSide() const { return rec.nSide == kSidePlayer; }
  bool Flying() const { return rec.nFlying != 0; }
  int BlockMode() const { return rec.nFlying - 1; }  // when flying: 0 pass, 1 collide, 2 die
  bool IsBlockChara() const { return rec.bBlockChara != 0; }
  bool FacesRight() const { return rec.bFaceRight != 0; }
  int SizeFactor() const { return rec.nSize; }
  double Width() const { return bodyShape.w; }
  double Height() const { return bodyShape.h; }
  PlayRect Body() const { return {left, top, right, bottom}; }

  // Keeps right and bottom in step with left and top and moves the boxes.
  void UpdateRects();
};
