/*
 * Holds the view edge inside limits fixed by Setup; Advance and Follow each move it, then Clamp
 * it.
 */
#include "stage/play/PlayCamera.hpp"

#include <algorithm>

void PlayCamera::Setup(int screen, int mapSize, bool autoOn, int speed, int subSteps, const bool limitOn[2],
                       const int limitBlock[2], double worldBound) {
  nScreen = screen;
  nCells = mapSize + 2 * kMapMarginBlocks;
  dMapEnd = (mapSize + kMapMarginBlocks) * 32.0;
  dWorldBound = worldBound;
  dMin = limitOn[0] ? kMapMarginDots + 32.0 * limitBlock[0] : kMapMarginDots;
  // A far limit block counts whole, so the view may reach its end, one block past its start.
  dMax = limitOn[1] ? std::max(dMin, kMapMarginDots + 32.0 * limitBlock[1] + 32.0) : dMapEnd;
  ChangeAutoScroll(autoOn, speed, subSteps);
}

void PlayCamera::ChangeAutoScroll(bool on, int speed, int subSteps) {
  bAuto = on;
  nAutoSpeed = speed;
  // For example speed 30 over 3 sub-steps gives 1 dot per sub-step.
  dStep = on ? speed * 0.1 / subSteps : 0.0;
}

void PlayCamera::Clamp() {
  bClamped = false;
  if (pos + nScreen >= dMax) {
    pos = dMax - nScreen;
    bClamped = true;
  }
  // Checked last, so a range narrower than the screen rests at dMin.
  if (pos < dMin) {
    pos = dMin;
    bClamped = true;
  }
}

void PlayCamera::Advance() {
  pos += dStep;
  Clamp();
}

void PlayCamera::Follow(double lead, int size) {
  if (bAuto) return;
  // Centres the body: screen 640 and size 32 put pos 304 dots before lead.
  pos = lead - (nScreen / 2 - size / 2);
  Clamp();
}
