/*
 * Presents a black frame of kScreenWidth by kScreenHeight pixels, built once on first call;
 * surface restore always succeeds and back buffer clearing does nothing.
 */
#include "render/Display.hpp"

#include <cstdint>
#include <vector>

#include "platform/Window.hpp"
#include "shell/core/GameSettings.hpp"

bool DDPresent() {
  static const std::vector<std::uint32_t> black(kScreenWidth * kScreenHeight, 0);
  platform::SubmitFrame(black.data(), kScreenWidth, kScreenHeight, kScreenWidth);
  return true;
}

bool RestoreLostSurfaces() { return true; }

void DDClearBackBuffer() {}
