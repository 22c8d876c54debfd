// Effects, character and screen effects, the screen colour, the background
// layers, sound effects and music.
#include <cmath>

#include "data/Database.hpp"
#include "stage/flows/CmdPresent.hpp"

namespace {

constexpr int kBlock = 32;
constexpr int kMargin = 10;
constexpr int kProjectSoundBase = 16;

// FirstTick is true when there is no run state or the run is at step 0, so each handler below acts
// once per command and does nothing on the command's later ticks.
bool FirstTick(const CmdCall& call) { return !call.run || call.run->nStep == 0; }

}  // namespace

int CmdRunEffect(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  cPlay& play = call.play;
  auto p = [&](int i) { return CmdParam(call.cmd, i); };
  // A nonzero p(7) asks for play to wait while the effect runs; when the services cannot take a
  // wait, the whole effect is skipped rather than shown without it.
  if (p(7) != 0 && !play.Services().TakesWaits()) return 0;
  // Effect number 0 starts nothing and clears every running effect.
  if (p(0) == 0) {
    play.effects.clear();
    return 0;
  }
  const auto& list = play.Database().effects;
  const int number = CheckedEntry(list, p(0));
  if (number < 0) return 0;
  const EffectEntry& e = list[static_cast<std::size_t>(number)];
  EffectRun run;
  run.nNumber = number;
  // p(6) is a percentage of the cell size; for example, 150 with a 64-dot cell gives lround(96.0)
  // = 96. bScaled compares only the width.
  run.w = static_cast<int>(std::lround(p(6) * e.nCellWidth / 100.0));
  run.h = static_cast<int>(std::lround(p(6) * e.nCellHeight / 100.0));
  run.bScaled = run.w != e.nCellWidth;
  run.bWhileFrozen = p(7) != 0;
  const double camX = play.camX.pos, camY = play.camY.pos;
  const int offX = p(4), offY = p(5);
  // p(1) picks the anchor: 1 is the executing character and 2 is the hero, both centred on their
  // drawn cell; 3 counts blocks from the camera; 4 counts map blocks; any other value centres on
  // the point 320, 240 dots from the camera.
  switch (p(1)) {
    case 1:
    case 2: {
      const cChara* c = p(1) == 1 ? &call.self : play.Hero();
      if (!c) return 0;
      const PlayRect cell = play.DrawnCell(*c);
      const int cw = static_cast<int>(cell.right - cell.left), ch = static_cast<int>(cell.bottom - cell.top);
      // Worked example: cell left 100 and width 64, camera 200, effect width 32 gives x = 100 + 32
      // + 200 - 16 = 316, plus offX.
      run.x = cell.left + (cw >> 1) + camX - (run.w >> 1) + offX;
      run.y = cell.top + (ch >> 1) + camY - (run.h >> 1) + offY;
      break;
    }
    case 3:
      run.x = camX + p(2) * kBlock + offX;
      run.y = camY + p(3) * kBlock + offY;
      break;
    case 4:
      // Map blocks count past the margin, so block 0 lands at (0 + 10) * 32 = 320 dots.
      run.x = (p(2) + kMargin) * kBlock + offX;
      run.y = (p(3) + kMargin) * kBlock + offY;
      break;
    default:
      run.x = camX + 320 - (run.w >> 1) + offX;
      run.y = camY + 240 - (run.h >> 1) + offY;
      break;
  }
  play.effects.push_back(run);
  if (!run.bWhileFrozen) return 0;
  WaitRequest r;
  r.nKeySound = 2;
  // The wait lasts the sum of the frame durations times 6; for example, frames of 2 and 3 give 30
  // timed frames.
  for (const EffectFrame& f : e.frames) r.nTimedFrames += f.nDuration * 6;
  play.Services().WaitModal(r);
  return 0;
}

int CmdCharaEffect(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  const auto& list = call.play.Database().charaEffects;
  StartCharaEffect(call.self.effect, list, CheckedEntry(list, CmdParam(call.cmd, 0)), CmdParam(call.cmd, 1),
                   CmdParam(call.cmd, 2) != 0);
  return 0;
}

int CmdScreenEffect(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  cPlay& play = call.play;
  const auto& list = play.Database().scrEffects;
  StartScreenEffect(play.screenEffect, list, CheckedEntry(list, CmdParam(call.cmd, 0)), CmdParam(call.cmd, 1),
                    CmdParam(call.cmd, 2) != 0);
  ++play.nScreenEffectStarts;
  return 0;
}

int CmdScreenColour(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  ScreenTint& t = call.play.tint;
  auto p = [&](int i) { return CmdParam(call.cmd, i); };
  const bool restore = p(4) != 0;
  // Fading out needs a tint to fade.
  if (restore && !t.bActive && !t.bSet) return 0;
  // The current tint is saved first, so a restore can put it back.
  t.prevR = t.r;
  t.prevG = t.g;
  t.prevB = t.b;
  t.prevStrength = t.strength;
  t.prevLevel = t.level;
  t.r = p(0) & 0xFF;
  t.g = p(1) & 0xFF;
  t.b = p(2) & 0xFF;
  t.strength = p(3);
  t.bRestore = restore;
  t.nTime = p(5) * 6;
  t.bFlash = p(6) != 0;
  t.nFlashes = p(7);
  t.bActive = true;
  t.nCounter = 0;
  t.nFlashesDone = 0;
  // A new tint starts from level 0 and sets bSet, so a later restore has a tint to fade.
  if (!restore) {
    t.level = 0;
    t.bSet = true;
    return 0;
  }
  // The prev fields were just copied from the current ones, so a restore keeps colour, strength
  // and level as they were. Only the command's timing, flash settings and bRestore take effect,
  // and bSet clears.
  t.r = t.prevR;
  t.g = t.prevG;
  t.b = t.prevB;
  t.strength = t.prevStrength;
  t.level = t.prevLevel;
  t.bSet = false;
  return 0;
}

int CmdBackground(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  call.play.SwitchBackground(CmdParam(call.cmd, 0), CmdParam(call.cmd, 1));
  return 0;
}

int CmdSound(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  const int number = CheckedEntry(call.play.Database().sounds, CmdParam(call.cmd, 0));
  // Entry 0 also plays nothing. A played entry is shifted by kProjectSoundBase, so entry 3 plays
  // sound 19.
  if (number <= 0) return 0;
  if (call.cmd.bSoundOnScreen != 0 && !call.play.OnScreen(call.self.Body())) return 0;
  call.play.Services().PlaySound(number + kProjectSoundBase);
  return 0;
}

int CmdMusic(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  const int number = CheckedEntry(call.play.Database().bgms, CmdParam(call.cmd, 0));
  // Unlike sounds, BGM entry 0 is started; p(1) is passed through as the second argument.
  if (number >= 0) call.play.Services().StartBgm(number, CmdParam(call.cmd, 1));
  return 0;
}
