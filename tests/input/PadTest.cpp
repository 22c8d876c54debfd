// The pad's arithmetic: direction numbers, the menu filters, the button hold
// and the histories.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "input/Pad.hpp"

namespace {

// Runs PadRepeat over a sequence of raw direction words; returns the frames
// (from 0) on which each axis let bits through, horizontal and vertical apart.
struct RepeatTrace {
  // Tests the per-frame pad filters and histories by writing raw wDir or wButton into a PADSTATE
  // and calling one function at a time. PadRepeat and PadOneShot rewrite those words in place, so
  // the helpers read them back after each call. PadUpdateHistory adds each frame to a ring of runs
  // and to per-slot run lists, which PadHistoryValue and PadKeySlotRuns read newest first. Slots 0
  // to 8 match an exact direction word, slot 9 any direction, slot 10 no button, and slots 11 to
  // 18 buttons 0 to 7.
  std::vector<int> horizontal, vertical;
};

// One PADSTATE carries the repeat counters from frame to frame, so frames must go through the same
// pad in order.
RepeatTrace TraceRepeat(const std::vector<std::uint16_t>& raw) {
  PADSTATE pad;
  RepeatTrace t;
  for (int f = 0; f < static_cast<int>(raw.size()); ++f) {
    pad.wDir = raw[f];
    PadRepeat(pad);
    if (pad.wDir & (kPadLeft | kPadRight)) t.horizontal.push_back(f);
    if (pad.wDir & (kPadUp | kPadDown)) t.vertical.push_back(f);
  }
  return t;
}

// mask names the buttons that skip the one-shot filter; 0 filters every button.
std::vector<std::uint16_t> OneShotRun(const std::vector<std::uint16_t>& raw, std::uint16_t mask) {
  PADSTATE pad;
  std::vector<std::uint16_t> out;
  for (std::uint16_t b : raw) {
    pad.wButton = b;
    PadOneShot(pad, mask);
    out.push_back(pad.wButton);
  }
  return out;
}

PADSTATE WithHistory(const std::vector<std::uint16_t>& dirs) {
  PADSTATE pad;
  for (std::uint16_t d : dirs) {
    pad.wDir = d;
    PadUpdateHistory(pad);
  }
  return pad;
}

}  // namespace

TEST(Pad, DirectionNumberGivesLeftAndUpPrecedence) {
  struct Case {
    std::uint16_t dir;
    int precedence;  // PadDirectionNumber
    int steps;       // PadDirectionSteps, what the pollers store
  } cases[] = {{0, 5, 5}, {kPadLeft, 4, 4}, {kPadRight, 6, 6}, {kPadUp, 2, 2}, {kPadDown, 8, 8},
               {kPadLeft | kPadUp, 1, 1}, {kPadRight | kPadDown, 9, 9},
               {kPadLeft | kPadRight, 4, 5}, {kPadUp | kPadDown, 2, 5}, {15, 1, 5}};
  // PadDirectionNumber lets left win over right and up over down, so 15 gives 1. PadDirectionSteps
  // instead cancels opposite bits, so left+right and 15 both give the centre, 5.
  for (const Case& c : cases) {
    PADSTATE pad;
    pad.wDir = c.dir;
    EXPECT_EQ(PadDirectionNumber(pad), c.precedence) << "dir " << c.dir;
    EXPECT_EQ(PadDirectionSteps(c.dir), c.steps) << "dir " << c.dir;
  }
}

TEST(Pad, HeldDirectionRepeatsOnFrames0_18_24_30) {
  RepeatTrace t = TraceRepeat(std::vector<std::uint16_t>(31, kPadRight));
  // With the start-up delay of 18 and interval of 6, a held right passes on frame 0, then 18, then
  // every 6 frames.
  EXPECT_EQ(t.horizontal, (std::vector<int>{0, 18, 24, 30}));
  EXPECT_TRUE(t.vertical.empty());
}

TEST(Pad, ChangingTheHeldDirectionRestartsOnlyThatAxis) {
  // Down held for frames 0..40; right for 0..19, then left from 20.
  std::vector<std::uint16_t> raw;
  for (int f = 0; f <= 40; ++f) raw.push_back(kPadDown | (f < 20 ? kPadRight : kPadLeft));
  RepeatTrace t = TraceRepeat(raw);
  // The switch from right to left at frame 20 passes at once and restarts the 18-frame delay,
  // giving 38. The held down keeps its own 24, 30, 36 cadence.
  EXPECT_EQ(t.horizontal, (std::vector<int>{0, 18, 20, 38}));
  EXPECT_EQ(t.vertical, (std::vector<int>{0, 18, 24, 30, 36}));
}

TEST(Pad, RepeatFollowsItsSettingsAndSurvivesAZeroInterval) {
  PADSTATE pad;
  PadSetRepeat(pad, 3, 2);
  std::vector<int> passed;
  for (int f = 0; f < 9; ++f) {
    pad.wDir = kPadUp;
    PadRepeat(pad);
    if (pad.wDir) passed.push_back(f);
  }
  // After PadSetRepeat(pad, 3, 2), a held up passes on frames 0, 4, 6 and 8.
  EXPECT_EQ(passed, (std::vector<int>{0, 4, 6, 8}));

  PADSTATE zero;
  PadSetRepeat(zero, 2, 0);
  passed.clear();
  for (int f = 0; f < 5; ++f) {
    zero.wDir = kPadUp;
    PadRepeat(zero);
    if (zero.wDir) passed.push_back(f);
  }
  // A zero interval does not stall the repeat: once the first wait is over, the direction passes
  // on every frame.
  EXPECT_EQ(passed, (std::vector<int>{0, 2, 3, 4}));
}

TEST(Pad, RepeatKeepsTheRawBitsInTheHistoryWord) {
  PADSTATE pad;
  for (std::uint16_t d : {kPadLeft, kPadUp, kPadDown, kPadRight}) {
    pad.wDir = d;
    PadRepeat(pad);
  }
  // Each call shifts the history word left 4 bits and puts the frame's direction in the low
  // nibble. Left, up, down, right therefore read 0x1482, oldest highest.
  EXPECT_EQ(pad.wDirHistory, 0x1482);
}

TEST(Pad, OneShotPassesOnePressUntilAllAreReleased) {
  struct Case {
    const char* name;
    std::uint16_t mask;
    std::vector<std::uint16_t> raw, expected;
  } cases[] = {
      // Button 0 held, then button 1 pressed too: only the first press passes;
      // button 1 passes after both were released and it is pressed again.
      {"hold then add", 0, {1, 1, 3, 3, 2, 0, 2, 2}, {1, 0, 0, 0, 0, 0, 2, 0}},
      // Pressed together: one counts (the lowest), the other not at all.
      {"together", 0, {3, 3, 0, 6}, {1, 0, 0, 2}},
      // Buttons outside the mask pass untouched.
      {"masked", 2, {3, 3, 1}, {3, 1, 1}},
      {"high buttons", 0, {128, 128, 0, 64}, {128, 0, 0, 64}},
  };
  for (const Case& c : cases) EXPECT_EQ(OneShotRun(c.raw, c.mask), c.expected) << c.name;
}

TEST(Pad, ButtonsHeldFromBeforeCountOnlyAfterRelease) {
  struct Case {
    std::vector<std::uint16_t> raw, expected;
    PadRun newestButton0, olderButton0;  // what the history then says of button 0
  } cases[] = {{{1, 1, 3, 0, 1}, {0, 0, 0, 0, 1}, {1, 1}, {0, 4}}, {{0, 2, 3}, {0, 2, 3}, {1, 1}, {0, 2}}};
  for (const Case& c : cases) {
    // As the stage does it: reset at the start, then per frame the hold before
    // the history.
    PADSTATE pad;
    // PadHoldButtons marks the buttons as held from before, and PadApplyButtonHold zeroes wButton
    // until a frame with no button pressed. In the first case even button 1, newly pressed on
    // frame 2, is held back until the release on frame 3.
    PadReset(pad);
    PadHoldButtons(pad);
    std::vector<std::uint16_t> out;
    for (std::uint16_t b : c.raw) {
      pad.wButton = b;
      PadApplyButtonHold(pad);
      PadUpdateHistory(pad);
      out.push_back(pad.wButton);
    }
    EXPECT_EQ(out, c.expected);
    // Slot 11 is button 0. The history sees the filtered words: in the first case button 0 was 0
    // for four frames, then 1 for one frame.
    const PadRunList& button0 = PadKeySlotRuns(pad, 11);
    EXPECT_EQ(button0[0].state, c.newestButton0.state);
    EXPECT_EQ(button0[0].frames, c.newestButton0.frames);
    EXPECT_EQ(button0[1].state, c.olderButton0.state);
    EXPECT_EQ(button0[1].frames, c.olderButton0.frames);
  }
}

TEST(Pad, HistoryValueLooksBackFramesAcrossRuns) {
  PADSTATE pad = WithHistory({0, 0, kPadLeft, kPadLeft, kPadLeft, kPadRight});
  struct Case {
    std::uint32_t ago;
    std::uint16_t value;
  } cases[] = {{0, kPadRight}, {1, kPadLeft}, {3, kPadLeft}, {4, 0}, {5, 0}, {6, 0}, {1000, 0}};
  // The lookup walks the runs. The right run covers ago 0, and the three-frame left run covers ago
  // 1 to 3. Ago 4 and 5 fall on the two recorded neutral frames, and anything past the record,
  // such as 1000, reads 0.
  for (const Case& c : cases) EXPECT_EQ(PadHistoryValue(pad, 0, c.ago), c.value) << c.ago << " frames ago";
  EXPECT_EQ(PadHistoryValue(pad, 1, 5), 0);
}

TEST(Pad, HistoryValueWalksAtMost32Runs) {
  std::vector<std::uint16_t> dirs;
  for (int f = 0; f < 40; ++f) dirs.push_back(f % 2 ? kPadUp : kPadDown);
  PADSTATE pad = WithHistory(dirs);
  EXPECT_EQ(PadHistoryValue(pad, 0, 0), kPadUp);       // frame 39
  EXPECT_EQ(PadHistoryValue(pad, 0, 31), kPadDown);    // frame 8
  // The direction alternates every frame, so each frame is its own run. Ago 31 reaches the 32nd
  // run back, while ago 32 would need a 33rd and gives 0.
  EXPECT_EQ(PadHistoryValue(pad, 0, 32), 0);           // frame 7: 33 runs back
}

TEST(Pad, HistoryListsKeepRunsNewestFirst) {
  PADSTATE pad = WithHistory({0, 0, kPadLeft, kPadLeft, kPadLeft, kPadRight});
  auto head = [](const PadRunList& l, int n) {
    std::vector<std::pair<int, std::uint32_t>> v;
    for (int i = 0; i < n; ++i) v.emplace_back(l[i].state, l[i].frames);
    return v;
  };
  using Runs = std::vector<std::pair<int, std::uint32_t>>;
  // Each entry pairs a state with a run length. For neutral, the slot is false over the last four
  // frames and true over the first two; unused entries stay {0, 0}.
  EXPECT_EQ(head(PadKeySlotRuns(pad, 0), 3), (Runs{{0, 4}, {1, 2}, {0, 0}}));  // neutral
  EXPECT_EQ(head(PadKeySlotRuns(pad, 1), 3), (Runs{{0, 1}, {1, 3}, {0, 2}}));  // left alone
  EXPECT_EQ(head(PadKeySlotRuns(pad, 2), 2), (Runs{{1, 1}, {0, 5}}));          // right alone
  EXPECT_EQ(head(PadKeySlotRuns(pad, 9), 2), (Runs{{1, 4}, {0, 2}}));          // any direction
  EXPECT_EQ(head(PadKeySlotRuns(pad, 10), 2), (Runs{{1, 6}, {0, 0}}));         // no button
  EXPECT_EQ(head(PadKeySlotRuns(pad, 18), 1), (Runs{{0, 6}}));                 // button 7
}

TEST(Pad, HistoryListsTestExactDirectionsAndSingleButtons) {
  PADSTATE pad;
  pad.wDir = kPadLeft | kPadUp;  // 5: only its own list and "any"
  pad.wButton = 1 | 4;           // buttons 0 and 2
  PadUpdateHistory(pad);
  std::vector<int> dirStates, buttonStates;
  for (int s = 0; s < 10; ++s) dirStates.push_back(PadKeySlotRuns(pad, s)[0].state);
  for (int s = 10; s < 19; ++s) buttonStates.push_back(PadKeySlotRuns(pad, s)[0].state);
  // Direction 5 sets only slot 5 and the any-direction slot 9; buttons 1|4 set slots 11 and 13,
  // for buttons 0 and 2.
  EXPECT_EQ(dirStates, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(buttonStates, (std::vector<int>{0, 1, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(Pad, HistoryCountsStopAtTheLargestValue) {
  PADSTATE pad = WithHistory({kPadDown});
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  // Both counts start one below the largest value. Three more down frames must leave them at the
  // largest, and no new run opens, so entry 1 keeps state 0.
  pad.dirRing.entries[pad.dirRing.index].frames = kMax - 1;
  pad.dirRuns[4][0].frames = kMax - 1;
  for (int i = 0; i < 3; ++i) PadUpdateHistory(pad);
  EXPECT_EQ(pad.dirRing.entries[pad.dirRing.index].frames, kMax);
  EXPECT_EQ(pad.dirRuns[4][0].frames, kMax);
  EXPECT_EQ(pad.dirRuns[4][1].state, 0);
}

TEST(Pad, ResetEmptiesTheHistoryAndReleasesThePad) {
  PADSTATE pad = WithHistory({kPadLeft, kPadUp, kPadUp});
  pad.wButton = 3;
  pad.nDirNumber = 2;
  PadReset(pad);
  EXPECT_EQ(pad.wDir, 0);
  EXPECT_EQ(pad.wButton, 0);
  EXPECT_EQ(pad.nDirNumber, 5);
  EXPECT_EQ(pad.dirRing.index, 0);
  EXPECT_EQ(PadHistoryValue(pad, 0, 0), 0);
  // All 19 slots, with every run emptied.
  for (int s = 0; s < 19; ++s)
    for (const PadRun& r : PadKeySlotRuns(pad, s)) EXPECT_TRUE(r.state == 0 && r.frames == 0);
}

TEST(Pad, StartUpValues) {
  PADSTATE pad;
  EXPECT_EQ(pad.nRepeatDelay, 18);
  EXPECT_EQ(pad.nRepeatInterval, 6);
  // Joystick button i maps to pad button i until dwJoyMask is changed.
  for (int i = 0; i < kPadButtons; ++i) EXPECT_EQ(pad.dwJoyMask[i], 1u << i);
  EXPECT_EQ(pad.nDirNumber, 5);
}
