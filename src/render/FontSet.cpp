/*
 * Builds the program's three fonts from one set of options. AppFontInfo turns the options into a
 * descriptor per font, using a fixed table of height, pitch and cache mode. CreateAppFonts
 * initialises each font in index order, sets the menu font's icon and centring flags, and loads
 * the window and icon pictures the fonts name. The fonts live in one heap array reached through
 * AppFonts, and ReleaseAppFonts releases them in place.
 */
#include "render/FontSet.hpp"

#include "render/Display.hpp"
#include "render/SurfaceTable.hpp"

std::array<Font, 3>& AppFonts() {
  // Never destroyed: the display's font list may still name them at exit.
  static auto* fonts = new std::array<Font, 3>;
  return *fonts;
}

std::array<FONTINFO, 3> AppFontInfo(const AppFontOptions& options, bool bDirect3D) {
  struct Size {
    int height, pitch, cacheMode;
  };
  // Small, menu and title fonts are 9, 16 and 30 high, with a pitch and line height of 10, 16 and
  // 32. Mode 2 on the first two defers to the System.ini settings.
  static constexpr Size kSizes[3] = {{9, 10, 2}, {16, 16, 2}, {30, 32, 0}};
  std::array<FONTINFO, 3> infos;
  for (int i = 0; i < 3; ++i) {
    FONTINFO& f = infos[i];
    f.szFaceName = options.szFaceName;
    f.nWidth = 0;
    f.nHeight = kSizes[i].height;
    f.nPitchX = f.nLineHeight = kSizes[i].pitch;
    f.nColor = 241;
    f.nWindowSurface = SD_WINDOW;
    f.nFrameThickness = 1;
    f.nFrameColor = 240;
    f.nIconSurface = SD_SYMBOL;
    f.nFastCache = ResolveFontCacheMode(kSizes[i].cacheMode, bDirect3D, options.nD3DFontCache, options.nDDFontCache);
  }
  return infos;
}

bool CreateAppFonts(const AppFontOptions& options) {
  std::array<FONTINFO, 3> infos = AppFontInfo(options, Display().bDirect3D);
  for (int i = 0; i < 3; ++i)
    if (!AppFonts()[i].Init(infos[i])) return false;
  // These flags are set after Init, so glyphs Init put in the caches were drawn without centring.
  MenuFont().m_bIcon = options.bMenuIcons;
  MenuFont().m_bCentre = options.bMenuCentre;
  // Glyphs already cached are drawn again centred.
  if (options.bMenuCentre) MenuFont().OnRestoreSurfaces();
  // The pictures of window boxes and icons.
  static constexpr int kPictures[] = {SD_WINDOW, SD_SYMBOL};
  return DDLoadSurfaces(AppSurfaces().data(), kPictures, 2);
}

void ReleaseAppFonts() {
  for (Font& font : AppFonts()) font.Release();
}
