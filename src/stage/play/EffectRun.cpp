#include "stage/play/EffectRun.hpp"

bool AdvanceEffectRun(EffectRun& run, const EffectEntry& entry) {
  const int steps = static_cast<int>(entry.frames.size());
  if (run.nStep >= steps) return true;
  // A frame's duration is in steps of 6 game frames.
  if (++run.nTime < entry.frames[static_cast<std::size_t>(run.nStep)].nDuration * 6) return false;
  run.nTime = 0;
  return ++run.nStep >= steps;
}
