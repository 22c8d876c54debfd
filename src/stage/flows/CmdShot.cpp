// The shot command fires its formations every tenth of a second, through
// the clone series; the summons place blocks, characters and items at the
// positions of the same formations; the sword command starts a sword.
#include "stage/flows/CmdShot.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/Database.hpp"
#include "data/SystemData.hpp"
#include "stage/flows/CmdMoveCommon.hpp"
#include "stage/flows/ShotFormation.hpp"

namespace {

enum class Made { kShot, kBlock, kChara, kItem };

// Whether the command fires on this tick: its first, then every tenth of a
// second; an item command fires once. Plays the command's sound when it does.
bool FiresNow(CmdCall& call) {
  const int tenth = 6 * std::max(1, call.play.Settings().nSubSteps);
  if (call.run && call.run->nStep % tenth != 0) return false;
  const cEdCmd& cmd = call.cmd;
  if (cmd.nSound > 0 && (!cmd.bSoundOnScreen || call.play.OnScreen(call.self.Body())))
    call.play.Services().PlaySound(cmd.nSound);
  return true;
}

// The drawn rectangle of a character: its cell.
std::array<int, 4> CellOf(const cChara& c) {
  return {static_cast<int>(c.left - c.bodyShape.dx), static_cast<int>(c.top - c.bodyShape.dy), c.nDrawSize,
          c.nDrawSize};
}

// One firing of the record's formation through its clone series; `make`
// takes each position (and velocity, clone, range, life).
template <class Make>
void FireFormations(CmdCall& call, const cEdShot& r, int size, Make make) {
  cPlay& play = call.play;
  cChara& self = call.self;
  if (self.bHero) self.UpdateRects();
  const bool right = self.FacesRight();
  int dir = ResolveDir(r.nDir, right, InputDirAtStart(call), true);
  if (dir < kDirLeft || dir > kDirDownRight) dir = right ? kDirRight : kDirLeft;
  const cChara* aimTarget = LiveTarget(play, self, r.nAimSlot);
  const cChara* ref = r.nAimRef == 1 ? play.Hero() : r.nAimRef == 2 ? &self : aimTarget;

  FormationInput in;
  in.nFormation = r.nFormation;
  const auto cell = CellOf(self);
  in.L = cell[0], in.T = cell[1], in.W = cell[2], in.H = cell[3];
  in.w = in.h = size;
  in.dir = dir;
  in.bFacesRight = right;
  in.n = r.nCount;
  in.p1 = r.anFormParam[0], in.p2 = r.anFormParam[1], in.p3 = r.anFormParam[2];
  in.bAimed = r.bAimed != 0;
  in.bTurnLaunch = r.bTurnLaunch != 0;
  if (aimTarget) in.aim = std::pair{(aimTarget->left + aimTarget->right) / 2, (aimTarget->top + aimTarget->bottom) / 2};
  if (ref) in.ref = CellOf(*ref);
  in.viewX = play.camX.pos;
  in.viewY = play.camY.pos;
  in.bLinesWithoutGaps = play.SystemSettings().Option(kOptStrikeLinesWithoutGaps) != 0;
  // A target that moves with the auto-scroll, shot at by a shot that does
  // not: the aim allows for the scroll of each axis that scrolls.
  if (aimTarget && aimTarget->rec.bScrollSync && !r.bScrollSync) {
    in.scrollX = play.camX.SyncStep();
    in.scrollY = play.camY.SyncStep();
  }
  in.nSubSteps = play.Settings().nSubSteps;

  auto angleOf = [&](int i) {
    double a = r.nAngle + static_cast<double>(r.nAngleClone) * i;
    if (r.bAngleRel && right) a = 360 - a;
    if (r.nSpread != 0) a += play.random.Between(-r.nSpread, r.nSpread);
    // A whole turn is no turn: 360 - 0 for a shooter facing right must
    // leave the direction's own velocities.
    return std::fmod(a, 360.0);
  };
  for (int i = 0; i <= std::max<int>(0, r.nClones); ++i) {
    double ox = r.nOffX + static_cast<double>(r.nOffXClone) * i, oy = r.nOffY + static_cast<double>(r.nOffYClone) * i;
    if (right && r.bMirrorOffX) ox = -ox;
    if (right && r.bMirrorOffY) oy = -oy;
    in.offX = ox, in.offY = oy;
    in.speed = (r.nSpeed + static_cast<double>(r.nSpeedClone) * i) * 0.1;
    in.angle = angleOf(i);
    ShotLaunch l;
    l.nClone = i;
    l.nRange = r.nRange + r.nRangeClone * i;
    l.nLife = r.nLife + r.nLifeClone * i;
    for (const FormationShot& s : FormationShots(in)) {
      l.x = s.x, l.y = s.y, l.vx = s.vx, l.vy = s.vy;
      make(l);
    }
  }
}

// The palette kind a summon record names.
int PaletteOf(const cEdShot& r) { return r.nPalette == 0 ? kPaletteCommon : kPaletteStage; }

}  // namespace

int CmdShot(CmdCall& call) {
  if (!call.cmd.shot || !FiresNow(call)) return 0;
  const cEdShot& r = *call.cmd.shot;
  FireFormations(call, r, 16 * std::max<int>(1, r.nSizeHbl),
                 [&](const ShotLaunch& l) { call.play.AddShot(call.self, r, l); });
  return 0;
}

int CmdSword(CmdCall& call) {
  if (!call.cmd.shot || (call.run && call.run->nStep != 0)) return 0;
  if (call.cmd.nSound > 0) call.play.Services().PlaySound(call.cmd.nSound);
  call.play.StartSword(call.self, *call.cmd.shot);
  return 0;
}

void PrepareSword(const cPlay& play, const cChara&, cCmdRun& run) {
  if (!run.pDef || !run.pDef->shot) return;
  const auto& types = play.Database().swordTypes;
  const int n = run.pDef->shot->nMoveKind;
  if (n < 0 || n >= static_cast<int>(types.size())) return;
  int tenths = 0;
  for (const SwordFrame& f : types[static_cast<std::size_t>(n)].frames) tenths += std::max(0, f.nDuration);
  run.nUseTicks = tenths * 6 * std::max(1, play.Settings().nSubSteps);
}

int CmdSummonBlock(CmdCall& call) {
  if (!call.cmd.shot || !FiresNow(call)) return 0;
  const cEdShot& r = *call.cmd.shot;
  const cStageBlock* tpl = call.play.PaletteBlock(PaletteOf(r), r.nPaletteIndex);
  if (!tpl) return 0;
  const cPlay::BlockSummon how{r.nBlockMode, r.bBlockAvoidHero != 0, r.bBlockAvoidChara != 0};
  std::vector<int> changed;
  FireFormations(call, r, 32, [&](const ShotLaunch& l) { call.play.SummonBlock(*tpl, how, l.x, l.y, changed); });
  return 0;
}

int CmdSummonChara(CmdCall& call) {
  if (!call.cmd.shot || !FiresNow(call)) return 0;
  const cEdShot& r = *call.cmd.shot;
  const cStageChara* tpl = call.play.PaletteChara(PaletteOf(r), r.nPaletteIndex);
  if (!tpl) return 0;
  const PaletteRef ref{static_cast<std::int8_t>(PaletteOf(r)), r.nPaletteIndex};
  FireFormations(call, r, 32 * std::clamp<int>(tpl->nSize, 1, 10),
                 [&](const ShotLaunch& l) { call.play.SummonChara(call.self, *tpl, ref, l.x, l.y, r); });
  return 0;
}

int CmdSummonItem(CmdCall& call) {
  if (!call.cmd.shot || !FiresNow(call)) return 0;
  const cEdShot& r = *call.cmd.shot;
  const cStageItem* tpl = call.play.PaletteItem(PaletteOf(r), r.nPaletteIndex);
  if (!tpl) return 0;
  const int life =
      r.bRangeLimit ? std::max(0, static_cast<int>(r.nRange)) * 6 * call.play.Settings().nSubSteps : kEndlessLife;
  FireFormations(call, r, 32 * std::clamp<int>(tpl->nSize, 1, 10),
                 [&](const ShotLaunch& l) { call.play.AddItem(*tpl, l.x, l.y, life); });
  return 0;
}
