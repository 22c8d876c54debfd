// The colour animation step: pulsing colours under Direct3D, the rotation of
// the animated palette entries at 8 bits.
#include <array>

#include "render/Display.hpp"
#include "render/Palette.hpp"

namespace {

constexpr int kColorOpAdd = 7;
constexpr int kColorOpSubtract = 10;

// Entries 1..9 of the table are used and index 0 is never filled. The pulse starts at 0 and
// bounces between its step and just under 255.
struct AnimationState {
  int nPulse = 0;
  bool bFalling = false;
  int nCycleColour = 0;  // entry 9's colour: red, green, blue, yellow in turn
  int nRotateCounter = 0;
  std::array<PulseColour, 10> table{};
};

AnimationState& State() {
  static AnimationState state;
  return state;
}

DWORD Argb(int r, int g, int b) {
  return 0xFF000000u | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b);
}

// Rebuilt from the current pulse before StepPulse moves it, so callers see the value of the
// previous step. For example, v = 128 gives entry 7 the colour (128, 0, 32).
void RefreshTable(AnimationState& st) {
  int v = st.nPulse;
  auto& t = st.table;
  t[1] = {Argb(v, v, v), kColorOpAdd};
  t[2] = {Argb(v, v, v), kColorOpSubtract};
  t[3] = {Argb(v, 0, 0), kColorOpAdd};
  t[4] = {Argb(0, v, 0), kColorOpAdd};
  t[5] = {Argb(0, 0, v), kColorOpAdd};
  t[6] = {Argb(v, v, 0), kColorOpAdd};
  t[7] = {Argb(v, 0, v / 4), kColorOpAdd};
  t[8] = {Argb(v / 4, 0, v), kColorOpAdd};
  static constexpr int kCycle[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  const int* c = kCycle[st.nCycleColour];
  t[9] = {Argb(v * c[0], v * c[1], v * c[2]), kColorOpAdd};
}

// The value stops short of both bounds. With step 16 from 0 it climbs to 240, and one call turns
// it falling unchanged because 256 >= 255. It falls to 16, where 16 - 16 <= 0 turns it rising
// again and advances entry 9's colour.
void StepPulse(AnimationState& st, int step) {
  if (!st.bFalling) {
    if (st.nPulse + step >= 255) {
      st.bFalling = true;
    } else {
      st.nPulse += step;
    }
  } else if (st.nPulse - step <= 0) {
    st.bFalling = false;
    st.nCycleColour = (st.nCycleColour + 1) % 4;
  } else {
    st.nPulse -= step;
  }
}

}  // namespace

ColourAnimationOptions& ColourAnimation() {
  static ColourAnimationOptions options;
  return options;
}

void ResetColourAnimation() { State() = AnimationState{}; }

const PulseColour& DDPulseColour(int nEntry) {
  static const PulseColour none;
  // Out-of-range entries get the default white with colour operation 4.
  if (nEntry < 1 || nEntry > 9) return none;
  return State().table[nEntry];
}

void AnimateColours() {
  DisplayState& d = Display();
  AnimationState& st = State();
  if (d.bDirect3D) {
    RefreshTable(st);
    StepPulse(st, ColourAnimation().nPulseStep);
    return;
  }
  if (d.nBpp != 8 || !ColourAnimation().bRotate) return;
  // The counter makes the rotation run on every sixth call only.
  if (++st.nRotateCounter < 6) return;
  st.nRotateCounter = 0;
  PALETTE& pal = DisplayPalette();
  // The 32 animated entries are rotated as eight groups of four, each group shifted by one within
  // itself, reading and writing the same palette. Only those 32 entries are then sent to the
  // hardware.
  for (int first = 208; first < 240; first += 4) DDPaletteRotate(pal.data(), first, first + 3, 1, 1, pal.data());
  DDSetPaletteEntries(208, 32, pal.data() + 208);
}
