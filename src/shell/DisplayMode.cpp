/*
 * Settles vsync first, then colour depth, then refuses depths that the chosen drawing path or the
 * desktop cannot show.
 */
#include "shell/DisplayMode.hpp"

DisplayMode DecideDisplayMode(const DisplayModeInput& in) {
  DisplayMode m;
  const bool d3d = in.direct3D != 0;
  m.windowed = in.windowMode != 0;

  m.vsync = in.vsync;
  // Direct3D keeps 0 or 1 and turns automatic into on; a DirectDraw window never syncs;
  // full-screen DirectDraw syncs on automatic only before Vista.
  if (d3d) {
    if (m.vsync >= 2) m.vsync = 1;
  } else if (m.windowed) {
    m.vsync = 0;
  } else if (m.vsync >= 2) {
    m.vsync = in.osBeforeVista ? 1 : 0;
  }

  int depth = in.bpp;
  if (depth == 0) {
    if (m.windowed) {
      depth = in.desktopBpp;
    } else if (d3d) {
      depth = in.d3dFullScreenDepth == 1 ? 16 : 32;
    } else if (in.ddFullScreenDepth == 1) {
      depth = 16;
    } else if (in.ddFullScreenDepth == 2) {
      depth = in.paletteProject ? 8 : 32;
    } else {
      depth = 32;
    }
  }
  m.bpp = depth;

  bool allowed = depth == 16 || depth == 32 || (depth == 8 && !d3d && in.paletteProject);
  // A window must match the desktop depth, so 32 bits on a 16-bit desktop is refused.
  if (!allowed || (m.windowed && depth != in.desktopBpp)) {
    m.message = m.windowed && (depth == 16 || depth == 32)
                    ? "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！"
                    : "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
    return m;
  }
  m.sizingFrame = d3d && in.windowMode == 2;
  m.noVideoStretch = depth == 8;
  m.ok = true;
  return m;
}
