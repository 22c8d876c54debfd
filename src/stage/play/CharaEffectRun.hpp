#pragma once
// The run state of a character effect (an entry of the project's character
// effect list): the value it changes from its start to its end, or the time
// it counts, with its run mode (normal, reversed, there and back) and repeat.
// The play advances it once per frame; the drawing reads it.
#include <vector>

#include "data/DatabaseRecords.hpp"

struct CharaEffectRun {
  int nNumber = 0;  // entry of the character effect list; 0: no effect runs
  int nMode = 0;    // 0 normal, 1 reversed, 2 there and back
  bool bRepeat = false;
  bool bReversed = false;
  double value = 0.0;
  double speed = 0.0;
  double counter = 0.0;  // used when the value does not change
  int nStart = 0, nEnd = 0;
  int nTime = 1;  // tenths of a second
  int nFrame = 0;  // frames drawn since the start (the blink interval and the wave phase count them)
  bool Running() const { return nNumber != 0; }
};

// Starts entry `number` of `list` (0, an entry outside the list or one of
// kind 0 leaves no effect running).
void StartCharaEffect(CharaEffectRun& run, const std::vector<CharaEffect>& list, int number, int mode, bool repeat);

// One drawn frame of the effect; true when it ended on this frame (the run
// then holds no effect).
bool AdvanceCharaEffect(CharaEffectRun& run, const std::vector<CharaEffect>& list);

// The screen effect runs on the same state. Its time kinds are the move, the
// two shakes and the blink; its value ends when the value truncated to whole
// dots passes the end.
using ScreenEffectRun = CharaEffectRun;
void StartScreenEffect(ScreenEffectRun& run, const std::vector<ScrEffect>& list, int number, int mode, bool repeat);
bool AdvanceScreenEffect(ScreenEffectRun& run, const std::vector<ScrEffect>& list);
