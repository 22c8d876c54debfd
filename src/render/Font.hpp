#pragma once
// Text: Shift_JIS strings drawn on a fixed character grid, with two glyph
// caches, an icon strip for the letters a to z and framed window boxes.
#include <cstdarg>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontFace.hpp"
#include "render/DisplayState.hpp"
#include "render/Surface.hpp"

// What Font::Init is given.
struct FONTINFO {
  std::string szFaceName;  // Shift_JIS, e.g. "ＭＳ Ｐゴシック"
  int nWidth = 0, nHeight = 0;        // character size of the logical font (width 0: the face's own)
  int nPitchX = 0, nLineHeight = 0;   // advance per character (0: proportional) and line height
  int nColor = 0;                     // palette index of the text
  int nWindowSurface = 0;             // window background: entry of the application's surface table (0: none)
  int nFrameThickness = 0, nFrameColor = 0;
  int nIconSurface = 0;               // icon strip for a to z: entry of the surface table (0: none)
  int nFastCache = 0;                 // nonzero: draw from the glyph caches
};

// One cached character: its two bytes (the second 0 for a single byte), its
// cell and the cell's top-left corner on the cache surface.
struct FONTCACHECHAR {
  BYTE b0 = 0, b1 = 0;
  int nCell = 0;
  int x = 0, y = 0;
};

// A glyph cache: a grid of cells on a colour-keyed surface.
struct FONTCACHE {
  enum Kind { HALF = 0, FULL = 1 };
  int nKind = HALF;
  int nCellWidth = 0, nCellHeight = 0;
  int nColumns = 0, nRows = 0, nCapacity = 0;
  int nUsed = 0;
  DDSURFACEDATA sd;
  std::vector<FONTCACHECHAR> chars;
  std::unordered_map<WORD, int> lookup;  // two bytes -> index into chars

  int CellX(int n) const { return n % nColumns * nCellWidth; }
  int CellY(int n) const { return n / nColumns * nCellHeight; }
  // The cached character, or null.
  const FONTCACHECHAR* Find(BYTE b0, BYTE b1) const;
  // Takes the next cell for a character; null when the cache is full.
  const FONTCACHECHAR* Add(BYTE b0, BYTE b1);
};

// The size Font::Measure gives.
struct TEXTSIZE {
  int cx = 0, cy = 0;
};

class Font : public cDisplayObserver {
 public:
  Font() = default;
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Creates the face and the caches and joins the display's font list.
  bool Init(const FONTINFO& info);
  void Release();

  // Draws `text` (Shift_JIS, '\n' breaks lines) with its top-left at (x, y).
  bool DrawText(DDSURFACEDATA* lpDst, int x, int y, const std::string& text, bool bNoIcon = false);
  bool DrawTextF(DDSURFACEDATA* lpDst, int x, int y, const char* fmt, ...) __attribute__((format(printf, 5, 6)));
  // A framed box with the text inside. w or h of 0 is measured from the text;
  // x or y of 10000 centres the box on the window background.
  bool DrawWindow(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const std::string& text, int nMargin);
  bool DrawWindowF(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nMargin, const char* fmt, ...)
      __attribute__((format(printf, 8, 9)));
  bool DrawWindowFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h);
  // Widest line and lines x line height.
  TEXTSIZE Measure(const std::string& text);

  // Restores: the caches are drawn again.
  bool OnRestoreSurfaces() override;
  bool OnLostDevice() override { return true; }
  bool OnResetDevice() override;

  // The number of characters in the double-byte cache.
  int FullCacheCount() const { return m_lpFastFont_FullAdd ? m_lpFastFont_FullAdd->nUsed : 0; }
  const FONTCACHE* HalfCache() const { return m_lpFastFont_Half.get(); }
  const FONTCACHE* FullCache() const { return m_lpFastFont_FullAdd.get(); }
  // The installed font file chosen for the face.
  const std::string& FontFile() const;

  int m_nSerial = 0;
  std::string m_szFaceName;
  int m_nWidth = 0, m_nHeight = 0;
  int m_nPitchX = 0;
  int m_nLineHeight = 0;
  int m_nColor = 0;
  DWORD m_dwColor = 0;      // pixel value (DirectDraw) or 0xAARRGGBB (Direct3D)
  bool m_bCentre = false;   // each glyph centred in its cell
  int m_nWindowSurface = 0;
  int m_nFrameThickness = 0;
  int m_nFrameColor = 0;
  int m_nIconSurface = 0;
  bool m_bIcon = false;     // letters a to z drawn as icons
  bool m_bFastCache = false;
  std::unique_ptr<FONTCACHE> m_lpFastFont_Half;
  std::unique_ptr<FONTCACHE> m_lpFastFont_FullAdd;

 private:
  struct Target;
  bool CreateCaches();
  void FillHalfCache();
  // Draws every character of the full cache into its cell (on creation
  // the common characters, on restore those already cached).
  void FillFullCache(bool bRestore);
  // Renders one character (a Unicode code) with its top-left at (x, y).
  void DrawGlyph(Target& t, int x, int y, char32_t code, bool bSingleByte, const struct GlyphClip& clip);
  void DrawGlyphIntoCache(FONTCACHE& cache, const FONTCACHECHAR& c);
  void CopyCell(Target& t, FONTCACHE& cache, const FONTCACHECHAR& c, int x, int y);
  void DrawCharacters(Target& t, int x, int y, const std::string& text, bool bIcons);
  void DrawIcons(DDSURFACEDATA* lpDst, int x, int y, const std::string& text);
  DDSURFACEDATA* TableSurface(int n) const;
  bool Direct3D() const;

  std::unique_ptr<platform::FontFace> m_lpFace;
  bool m_bRegistered = false;
};

// Cache mode 2 of a descriptor defers to System.ini: D3D_FontCache on the
// Direct3D path, DD_FontCache on DirectDraw.
int ResolveFontCacheMode(int nMode, bool bDirect3D, int nD3DFontCache, int nDDFontCache);
