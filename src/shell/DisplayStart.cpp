/*
 * Starts and stops the display on one drawing path. StartDisplay first works out the display mode
 * and copies it into the run state. It then sets up the window and starts the display through
 * DDInitWithFallback, which can change the path, so the path is written back afterwards. After
 * that it restores the window's placement, loads the palette and transparent colour, and fixes the
 * colour animation, the pacing mode and the fonts, in that order. Each failing step ends the start
 * with false. StopDisplay releases the fonts and the error routing before ending the display.
 */
#include "shell/DisplayStart.hpp"

#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/GameSettings.hpp"
#include "data/PlayerFiles.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "render/Display.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "shell/Comforts.hpp"
#include "shell/FrameLoop.hpp"
#include "shell/scene/SceneManager.hpp"

// Gathers what DecideDisplayMode needs from the settings and system data; with no window the
// desktop depth is taken as 32 bits.
DisplayMode DisplayModeFor(int direct3D, const platform::Window* window) {
  const GameSettings& settings = Settings();
  const SystemData& sys = System();
  DisplayModeInput in;
  in.direct3D = direct3D;
  in.windowMode = settings.WindowMode;
  in.bpp = settings.Bpp;
  in.vsync = settings.VSync;
  in.paletteProject = sys.PaletteProject();
  in.d3dFullScreenDepth = sys.nD3DDepth;
  in.ddFullScreenDepth = sys.nDDDepth;
  in.desktopBpp = window ? window->DesktopBitsPerPixel() : 32;
  return DecideDisplayMode(in);
}

// Clamping to the current desktop keeps a placement saved on a larger screen in view. Returns
// false with no window or no stored file, which callers read as not maximised.
bool RestoreWindowPlacement(platform::Window* window, bool withSize) {
  WindowData data;
  if (!window || !LoadPlayerFile(data, paths::kWindow)) return false;
  platform::WindowRect screen = window->DesktopSize();
  data.Clamp(screen.w, screen.h);
  window->Place({data.nLeft, data.nTop, data.nWidth, data.nHeight}, withSize);
  return data.bMaximized != 0;
}

bool StartDisplay(platform::Window* window) {
  GameSettings& settings = Settings();
  const SystemData& sys = System();
  RunState& run = Run();
  FrameLoop& frames = Frames();

  // On failure only the message is shown; the run state and settings are left as they were.
  DisplayMode mode = DisplayModeFor(settings.Direct3D, window);
  if (!mode.ok) {
    ErrorBox("%s", mode.message);
    return false;
  }
  run.direct3D = settings.Direct3D != 0;
  run.windowed = mode.windowed;
  run.bpp = mode.bpp;
  if (mode.noVideoStretch) settings.DD_VideoStretch = 0;

  // Restarting the pacer's schedules means the new display does not catch up on waits counted
  // before it.
  frames.pacer.Reset();

  SetFullScreenState(!mode.windowed, [window](bool on) {
    if (window) window->SetFullscreen(on);
  });
  if (window) {
    window->SetTitle(SjisToUtf8(sys.title));
    window->SetResizable(mode.sizingFrame);
    window->SetVSync(mode.vsync != 0);
    window->SetFullscreen(!mode.windowed);
  }

  // Display start, with one retry on the DirectDraw path.
  bool direct3D = run.direct3D;
  // direct3D may come back changed. It is written to both the run state and Settings, so the steps
  // below and a later start use the path that actually started.
  bool started = DDInitWithFallback(direct3D, window, run.bpp, mode.vsync != 0, mode.windowed, AppSurfaces().data(),
                                    AppSurfaceInfo().data(), SD_COUNT, [&] {
                                      if (window) window->Show(!mode.windowed);
                                    });
  run.direct3D = direct3D;
  settings.Direct3D = direct3D ? 1 : 0;
  if (!started) {
    LogReportEC("DDInit失敗");
    return false;
  }
  if (run.direct3D)
    lpDTCon()->strTextureFailMessage =
        "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
        "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";

  // Windowed: the stored placement (and size on a resizable Direct3D window).
  if (window) {
    // Because of the &&, the stored placement is read only when windowed; the size is applied only
    // on Direct3D with WindowMode 2.
    bool maximized = mode.windowed && RestoreWindowPlacement(window, run.direct3D && settings.WindowMode == 2);
    window->Show(!mode.windowed || maximized);
  }
  DDRouteErrorBoxes(true);
  ReportDisplayInfo(false);
  LogEC("DDInit成功");

  // The palette and the project's transparent colour.
  const bool paletteProject = sys.PaletteProject();
  // A palette is needed at 8 bits or for a palette project. The display copy starts equal to the
  // logical one.
  if (run.bpp == 8 || paletteProject) {
    if (!DDLoadPaletteFromFile(LogicalPalette(), AppSurfaceInfo()[SD_PALETTE].szFileName, run.windowed)) {
      LogEC("DDLoadPaletteFromFile失敗");
      return false;
    }
    DisplayPalette() = LogicalPalette();
  }
  if (!DDSetProjectTransmit(paletteProject, sys.transR, sys.transG, sys.transB)) {
    LogReportEC("DDSetTransmit失敗");
    return false;
  }
  // The colour animation the project turns on: the Direct3D pulse and its
  // step, the palette rotation at 8 bits.
  ColourAnimation() = {sys.Option(kOptPulseColoursD3D) != 0, sys.Option(kOptPulseStep),
                       sys.Option(kOptPaletteRotation8) != 0};
  ResetColourAnimation();
  LogEC("1");
  const int refresh = window ? window->RefreshRate() : 60;
  // Applies only to DirectDraw: true when windowed, without vsync, or when the display refreshes
  // slower than the scenes run. For example, full screen with vsync at 60 Hz for a 60-frame scene
  // gives false, and at 50 Hz gives true.
  run.timerPacing = !run.direct3D && (mode.windowed || mode.vsync == 0 || refresh < Scenes().frameRate);
  frames.pacing = {run.direct3D, run.windowed, run.timerPacing, refresh};

  // Fonts: the project's face and menu font options.
  AppFontOptions fonts;
  fonts.szFaceName = sys.FontFace();
  fonts.bMenuIcons = sys.bMenuFontIcons != 0;
  fonts.bMenuCentre = sys.bMenuFontCentre != 0;
  fonts.nD3DFontCache = settings.D3D_FontCache;
  fonts.nDDFontCache = settings.DD_FontCache;
  if (!CreateAppFonts(fonts)) return false;
  LogEC("3");
  return true;
}

// Releases in the reverse order of StartDisplay, fonts before the display they draw on.
void StopDisplay() {
  ReleaseAppFonts();
  DDRouteErrorBoxes(false);
  DDEnd();
}
