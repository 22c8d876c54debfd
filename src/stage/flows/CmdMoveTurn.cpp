// Turning ("向き変更") and jumping ("ジャンプ").
#include "stage/flows/CmdMove.hpp"
#include "stage/flows/CmdMoveCommon.hpp"

namespace {

// Facing towards (or away from) a character: right when it is further right.
void FaceTowards(cChara& c, const cChara& other, bool away) {
  bool right = CentreOf(other).x > CentreOf(c).x;
  c.rec.bFaceRight = right != away ? 1 : 0;
}

// Whether one step of a key sequence holds on the pad now, each used slot
// looked at in the newest run of its history: a pressed slot in a pressed run
// of any length (or of a length within the step's times), a released slot in
// a released run. The direction slots mirror for a character facing left
// when the step asks.
bool KeyStepHoldsNow(const cEdKeyCond& step, const PADSTATE& pad, bool faceLeft) {
  static constexpr int kMirror[] = {0, 2, 1, 3, 4, 7, 8, 5, 6, 9};
  int used = 0, held = 0;
  for (std::size_t i = 0; i < step.abKeys.size() && i < kPadDirectionLists + kPadButtonLists; ++i) {
    const int mark = step.abKeys[i];
    if (mark != 1 && mark != 2) continue;
    int slot = static_cast<int>(i);
    if (slot < kPadDirectionLists && step.bRelDir && faceLeft) slot = kMirror[slot];
    const PadRun& run = slot < kPadDirectionLists ? pad.dirRuns[static_cast<std::size_t>(slot)][0]
                                                  : pad.buttonRuns[static_cast<std::size_t>(slot - kPadDirectionLists)][0];
    const long long length = run.frames;
    bool holds = false;
    if (mark == 1)
      holds = run.state != 0 && ((step.bAnyTime && length > 0) || (length >= step.nMinTime && length <= step.nMaxTime));
    else
      holds = run.state == 0 && length > 0;
    ++used;
    if (holds) ++held;
  }
  switch (step.nKeyMode) {
    case 0: return held == used;
    case 1: return held >= 1;
    case 2: return held == 1;
    default: return false;
  }
}

}  // namespace

int ChangeDir(CmdCall& call) {
  cChara& c = call.self;
  if (!c.rec.bFixedFacing || !call.run) return 0;
  const int period = 6 * call.play.Settings().nSubSteps;
  if (call.run->nStep % period != 0) return 0;
  if (call.cmd.nSound > 0) call.play.Services().PlaySound(call.cmd.nSound);
  const int p0 = CmdParam(call.cmd, 0);
  switch (p0) {
    case 0: c.rec.bFaceRight = 0; break;
    case 1: c.rec.bFaceRight = 1; break;
    case 10:
    case 11:
      if (c.nLastWallSide != 0) c.rec.bFaceRight = (c.nLastWallSide == 2) != (p0 == 11) ? 1 : 0;
      break;
    default:
      if (p0 >= 2 && p0 <= 9)
        if (const cChara* t = LiveTarget(call.play, c, (p0 - 2) / 2)) FaceTowards(c, *t, p0 % 2 == 1);
      break;
  }
  return 0;
}

void PrepareJump(const cPlay& play, const cChara& c, cCmdRun& run) {
  if (run.pDef) run.nUseTicks = play.MakeJumpRun(c, CmdParam(*run.pDef, 2)).nUseTicks;
}

int Jump(CmdCall& call) {
  if (!call.run) return 0;
  cChara& c = call.self;
  cCmdRun& run = *call.run;
  JumpRun& jump = run.move.jump;
  if (run.nStep == 0) jump = call.play.MakeJumpRun(c, CmdParam(call.cmd, 2));
  c.bHoldDrawX = c.bHoldDrawY = false;
  const cEdCmd& cmd = call.cmd;
  JumpParams p;
  p.nMode = CmdParam(cmd, 0);
  p.p1 = CmdParam(cmd, 1);
  p.p2 = CmdParam(cmd, 2);
  p.p3 = CmdParam(cmd, 3);
  p.p4 = CmdParam(cmd, 4);
  const std::vector<cEdKeyCond>* keys = call.flow && call.flow->pDef ? &call.flow->pDef->keyConds : nullptr;
  p.bKeyConds = keys && !keys->empty();
  p.bKeyHeld = p.bKeyConds && KeyStepHoldsNow(keys->back(), call.play.Pad(), !c.FacesRight());
  const bool heard = !cmd.bSoundOnScreen || call.play.OnScreen(c.Body());
  p.nSound = heard ? cmd.nSound : 0;
  call.play.JumpTick(c, jump, p);
  // An ended jump leaves the command on its last tick.
  if (jump.bEnded) run.nLeft = 1;
  return 0;
}
