// Jumps handed over by jump commands: the computer characters' jump and the
// hero's jump with its key-held and inertia modes.
#include <cmath>
#include <cstdint>

#include "stage/play/Play.hpp"

// The height parameter is read as a signed byte of 16-dot units. nUseTicks rounds the sub-steps to
// the apex up past a whole number of 6-frame spans: with 2 sub-steps and an apex 50 sub-steps
// away, 50 / 2 / 6 + 1 = 5 gives 60.
JumpRun cPlay::MakeJumpRun(const cChara& c, int p2) const {
  JumpRun run;
  const int n = stage_.s.nSubSteps;
  run.s0 = JumpSpeed(c, 16.0 * static_cast<std::int8_t>(p2));
  int tenths = SubStepsToApex(run.s0) / n / 6 + 1;
  run.nUseTicks = tenths * 6 * n;
  return run;
}

void cPlay::JumpTick(cChara& c, JumpRun& run, const JumpParams& p) {
  if (c.bHero)
    HeroJumpTick(c, run, p);
  else
    ComputerJumpTick(c, run, p);
}

// Jumps once. While the character is in the air, bumped or knocked back it waits for the ground,
// for up to 4 frames of sub-steps, and then gives up. After the jump the run ends when the
// character stands again.
void cPlay::ComputerJumpTick(cChara& c, JumpRun& run, const JumpParams& p) {
  if (run.bJumped) {
    if (Stands(c)) {
      c.bHeadBump = c.bKnockedBack = false;
      run.bEnded = true;
    }
    return;
  }
  ++run.nTicks;
  if (c.bFalling || c.bHeadBump || c.bKnockedBack || c.nAirCount != 0) {
    // Wait for the ground; give up after four frames.
    if (run.nTicks > 4 * stage_.s.nSubSteps) {
      run.bJumped = true;
      c.bHeadBump = c.bKnockedBack = false;
      run.bEnded = true;
    }
    return;
  }
  run.bJumped = true;
  if (p.nSound > 0) services_.PlaySound(p.nSound);
  c.vy = run.s0;
  c.bJumping = c.bInJump = true;
  c.bRiding = false;
}

// Runs at most once per tick, since TickChara clears the flag set at the end. Mode 0 counts the
// key as always held; other modes need key conditions with the key held.
void cPlay::HeroJumpTick(cChara& h, JumpRun& run, const JumpParams& p) {
  if (h.Flying() || h.bJumpedThisTick) return;
  const int n = stage_.s.nSubSteps;
  const bool key = p.nMode == 0 || (p.bKeyConds && p.bKeyHeld);
  // Mode 2 picks the height by speed: p2 at or above the fast speed p1, p4 at or below the slow
  // speed p3, both in tenths of a dot per frame. In between, the height moves from p4 toward p2 in
  // proportion to speed over the fast limit: with p4 = 2, p2 = 6 and half the fast speed, 4.
  if (p.nMode == 2) {
    double i = std::abs(h.inertiaX);
    double fast = p.p1 * 0.1 / n, slow = p.p3 * 0.1 / n;
    int height = p.p4;
    if (i >= fast)
      height = p.p2;
    else if (i > slow)
      height = p.p4 + static_cast<int>((p.p2 - p.p4) * i / fast);
    run.s0 = JumpSpeed(h, 16.0 * height);
  }
  int& j = h.nJumpCount;
  if (key && !h.bJumpBlockJump) {
    // The count is of sub-steps with the key held: a jump can start only within its first frame,
    // and the rise counts as full at nUseTicks.
    ++j;
    if (j >= run.nUseTicks && (!h.bInJump || h.bRiding) && h.bJumpReady && !h.bHeadBump && (h.vy < 0 || h.bRiding)) {
      // The rise has reached its full height.
      h.bInJump = true;
      h.bJumpReady = false;
    } else if (!h.bFalling && j <= n && (!h.bInJump || h.bRiding) && h.bJumpReady && !h.bHeadBump &&
               !h.bKnockedBack && !run.bJumped && !h.bJumpForbidden) {
      h.bJumping = true;
      if (!h.bRiding) {
        h.vy = run.s0;
        run.bJumped = true;
        if (p.nSound > 0) services_.PlaySound(p.nSound);
      } else if (nSubStep == n) {
        // From a block character only on the last sub-step, a little faster.
        h.vy = run.s0 * static_cast<double>(1.02f);
        h.bRiding = false;
        h.nRideTarget = kNoChara;
        run.bJumped = true;
        if (p.nSound > 0) services_.PlaySound(p.nSound);
      }
    }
  } else {
    if (j > 0 && j < run.nUseTicks && !h.bInJump && !h.bHeadBump && !h.bJumpBlockJump && !h.bKnockedBack) {
      // The key was let go during the rise: cut it.
      h.bRiding = false;
      if (h.vy < 0) h.vy *= 0.3;
      h.bInJump = true;
    }
    j = 0;
    h.bJumpReady = true;
    h.bHeadBump = false;
  }
  // Standing and not rising: with key conditions the run ends once the key is up; without them it
  // is re-armed for the next jump.
  if (Stands(h) && h.vy >= 0) {
    if (!p.bKeyConds || !key) {
      j = 0;
      h.bJumpReady = true;
      h.bHeadBump = h.bKnockedBack = false;
      if (p.bKeyConds)
        run.bEnded = true;
      else
        run.bJumped = false;
    }
  }
  h.bJumpedThisTick = true;
}
