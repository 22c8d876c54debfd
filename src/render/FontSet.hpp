#pragma once
// The program's three fonts: the small font (stage texts, frame rate), the
// menu font (menus and windows of every scene) and the title font (headings).
#include <array>
#include <string>

#include "render/Font.hpp"

enum AppFontIndex { FONT_SMALL = 0, FONT_MENU = 1, FONT_TITLE = 2 };

// What the project and System.ini decide about the fonts.
struct AppFontOptions {
  std::string szFaceName;     // Shift_JIS face name from the built-in face list
  bool bMenuIcons = false;    // the menu font draws a to z as icons
  bool bMenuCentre = false;   // the menu font centres each glyph in its cell
  int nD3DFontCache = 0;      // System.ini D3D_FontCache
  int nDDFontCache = 1;       // System.ini DD_FontCache
};

std::array<Font, 3>& AppFonts();
inline Font& SmallFont() { return AppFonts()[FONT_SMALL]; }
inline Font& MenuFont() { return AppFonts()[FONT_MENU]; }
inline Font& TitleFont() { return AppFonts()[FONT_TITLE]; }

// The descriptors of the three fonts.
std::array<FONTINFO, 3> AppFontInfo(const AppFontOptions& options, bool bDirect3D);
// Creates the three fonts and loads the window background and icon pictures
// they use. False when a font cannot be made.
bool CreateAppFonts(const AppFontOptions& options);
void ReleaseAppFonts();
