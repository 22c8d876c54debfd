#include "render/DisplayState.hpp"

#include <algorithm>

DisplayState& Display() {
  // Never destroyed: surface records in other static tables may outlive it.
  static DisplayState* state = new DisplayState;
  return *state;
}

DisplayTestSwitches& DDTestSwitches() {
  static DisplayTestSwitches switches;
  return switches;
}

std::array<PALETTEENTRY, 256>& LogicalPalette() {
  static std::array<PALETTEENTRY, 256> palette{};
  return palette;
}

std::array<PALETTEENTRY, 256>& DisplayPalette() {
  static std::array<PALETTEENTRY, 256> palette{};
  return palette;
}

void DDRegisterFont(cDisplayObserver* font) {
  auto& fonts = Display().fonts;
  if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
}

void DDUnregisterFont(cDisplayObserver* font) { std::erase(Display().fonts, font); }

DDSURFACEDATA::~DDSURFACEDATA() {
  // A record that goes while it still owns device objects leaves the lists
  // that restores walk.
  DisplayState& d = Display();
  std::erase(d.ddRecords, this);
  d.restoreList.remove(this);
  if (d.lpDTCon && d.lpDTCon->lpRenderTarget == this) d.lpDTCon->lpRenderTarget = nullptr;
}
