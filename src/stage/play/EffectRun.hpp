#pragma once
// A running effect animation of the stage (an entry of the project's effect
// list shown at a place of the world, such as the hit effect of a body
// attack): its frames advance once per drawn frame until the last has run.
#include "data/DatabaseRecords.hpp"

struct EffectRun {
  int nNumber = 0;        // entry of the effect list
  double x = 0, y = 0;    // world position of the top-left corner
  int w = 0, h = 0;       // the size it is drawn at
  bool bScaled = false;   // drawn at another size than the entry's cell
  bool bWhileFrozen = false;  // goes on while the play stands still
  int nStep = 0;          // the frame of the entry shown
  int nTime = 0;          // frames the step has been shown
};

// One drawn frame; true when the effect has run its last frame (an entry
// without frames ends at once).
bool AdvanceEffectRun(EffectRun& run, const EffectEntry& entry);
