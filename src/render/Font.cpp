/*
 * Draws Shift-JIS text with a platform font face onto a locked surface, optionally through glyph
 * caches. Init copies the FONTINFO, opens the face and registers the font. For fixed-pitch fonts
 * that request fast caching it builds two cache surfaces: a 16 x 16 grid with one cell per byte
 * value, and a double-byte grid seeded with common characters and extended on first use. DrawText
 * locks the destination through Target and walks the text character by character, rendering glyphs
 * or copying cached cells with the colour key. Icon letters are blitted after the lock ends.
 * OnRestoreSurfaces and OnResetDevice redraw the caches after surface loss.
 */
#include "render/Font.hpp"

#include <algorithm>
#include <cstdio>

#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/GlyphCopy.hpp"
#include "render/NamedColour.hpp"
#include "render/SurfaceTable.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

namespace {

// 16 x 16 = 256 cells, one for each single-byte code, found through CellX and CellY.
constexpr int kHalfColumns = 16;
constexpr int kHalfRows = 16;
// An x or y equal to this value asks DrawWindow to centre the window on that axis.
constexpr int kCentreArgument = 10000;
constexpr char32_t kMissingGlyph = U'\u25A1';  // drawn for bytes that are no character

// The characters the double-byte cache starts with.
constexpr const char* kCommonCharacters =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆ"
    "ｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメ"
    "モヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：";

// Calls f(character, bytes, column, line) for every character of a text;
// line breaks move to the next line and are not reported.
template <class F>
void WalkText(const std::string& text, F&& f) {
  // col counts characters, not bytes, so a two-byte character takes one column.
  int col = 0, line = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      ++line;
      col = 0;
      ++i;
      continue;
    }
    SjisChar c = DecodeSjisChar(text.data() + i, text.size() - i);
    f(c, text.data() + i, col, line);
    ++col;
    i += static_cast<std::size_t>(c.length);
  }
}

// Letters a to z select icon columns 0 to 25 on the icon surface.
bool IsIconLetter(char c) { return c >= 'a' && c <= 'z'; }

// Output longer than size - 1 is cut. A formatting error gives an empty string.
std::string FormatV(std::size_t size, const char* fmt, va_list args) {
  std::string buf(size, '\0');
  int n = std::vsnprintf(buf.data(), size, fmt, args);
  buf.resize(n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1));
  return buf;
}

}  // namespace

// The locked destination of one drawing call.
struct Font::Target {
  DDSurfaceLock lock;
  GlyphCanvas view;
  bool bDirect3D = false;

  // The view is built only when the lock succeeds. Its row stride is the lock's m_nPitch times its
  // bytes per pixel.
  explicit Target(DDSURFACEDATA* lpSD) : lock(lpSD) {
    bDirect3D = Display().bDirect3D;
    if (!lock.Locked()) return;
    SoftSurface* s = lock.m_lpSD->Pixels();
    view = {static_cast<BYTE*>(lock.m_lpPixels), lock.m_nPitch * lock.m_nBytesPerPixel, lock.m_nWidth,
            lock.m_nHeight, s ? s->format : PixelFormat::X8R8G8B8};
  }
  GlyphClip All() const { return {0, 0, view.width, view.height}; }
};

const FONTCACHECHAR* FONTCACHE::Find(BYTE b0, BYTE b1) const {
  // Both bytes are packed into one key. 0x82 and 0xA0 give 0x82A0.
  auto it = lookup.find(static_cast<WORD>(b0 << 8 | b1));
  return it == lookup.end() ? nullptr : &chars[it->second];
}

// Returns nullptr once all nCapacity cells are used. Slots are handed out in order of arrival. Add
// does not check for duplicates, so callers Find first.
const FONTCACHECHAR* FONTCACHE::Add(BYTE b0, BYTE b1) {
  if (nUsed >= nCapacity) return nullptr;
  FONTCACHECHAR c{b0, b1, nUsed, CellX(nUsed), CellY(nUsed)};
  chars.push_back(c);
  lookup[static_cast<WORD>(b0 << 8 | b1)] = nUsed;
  ++nUsed;
  return &chars.back();
}

int ResolveFontCacheMode(int nMode, bool bDirect3D, int nD3DFontCache, int nDDFontCache) {
  // Mode 2 defers the choice to the Direct3D or DirectDraw setting.
  if (nMode != 2) return nMode;
  return bDirect3D ? nD3DFontCache : nDDFontCache;
}

Font::~Font() { Release(); }

bool Font::Direct3D() const { return Display().bDirect3D; }

const std::string& Font::FontFile() const {
  static const std::string none;
  return m_lpFace ? m_lpFace->File() : none;
}

DDSURFACEDATA* Font::TableSurface(int n) const {
  const DisplayState& d = Display();
  // Index 0, indices out of range, and entries without pixels all give nullptr.
  if (n <= 0 || !d.lpSDTable || n >= d.nTableCount) return nullptr;
  DDSURFACEDATA* sd = &d.lpSDTable[n];
  return sd->Pixels() ? sd : nullptr;
}

void Font::Release() {
  // Unregisters at most once. It is also run by the destructor.
  if (m_bRegistered) DDUnregisterFont(this);
  m_bRegistered = false;
  m_lpFastFont_Half.reset();
  m_lpFastFont_FullAdd.reset();
  m_lpFace.reset();
}

bool Font::Init(const FONTINFO& info) {
  DisplayState& d = Display();
  m_szFaceName = info.szFaceName;
  m_nWidth = info.nWidth;
  m_nHeight = info.nHeight;
  m_nPitchX = info.nPitchX;
  m_nLineHeight = info.nLineHeight;
  m_nColor = info.nColor;
  m_dwColor = PalNumToColour(static_cast<DWORD>(info.nColor));
  m_nWindowSurface = info.nWindowSurface;
  m_nFrameThickness = info.nFrameThickness;
  m_nFrameColor = info.nFrameColor;
  m_nIconSurface = info.nIconSurface;
  m_bIcon = info.nIconSurface != 0;
  m_bFastCache = info.nFastCache != 0;

  std::string error;
  std::string face = SjisToUtf8(info.szFaceName);
  m_lpFace = platform::FontFace::Open(face, info.nHeight, info.nWidth, error);
  if (!m_lpFace) {
    LogReport("Font : %s (%s)", face.c_str(), error.c_str());
    return false;
  }
  LogReport("Font : %s -> %s", face.c_str(), m_lpFace->File().c_str());
  if (d.lpDTCon) m_nSerial = d.lpDTCon->nFontCount++;
  // When both contexts exist, the DirectDraw counter supplies the serial.
  if (d.lpDDCon) m_nSerial = d.lpDDCon->nFontCount++;
  DDRegisterFont(this);
  m_bRegistered = true;

  m_lpFastFont_Half.reset();
  m_lpFastFont_FullAdd.reset();
  if (!m_bFastCache) return true;
  // Caches need a fixed cell size. Without one, fast caching is turned off and Init still
  // succeeds.
  if (m_nPitchX <= 0 || m_nLineHeight <= 0) {
    LogReport("※フォントクラスで文字間が未設定！");
    m_bFastCache = false;
    return true;
  }
  return CreateCaches();
}

bool Font::CreateCaches() {
  DisplayState& d = Display();
  // Capacity is cols x rows. A zero dimension or a failed surface yields nullptr.
  auto make = [&](int kind, int cols, int rows) {
    auto cache = std::make_unique<FONTCACHE>();
    cache->nKind = kind;
    cache->nCellWidth = m_nPitchX;
    cache->nCellHeight = m_nLineHeight;
    cache->nColumns = cols;
    cache->nRows = rows;
    cache->nCapacity = cols * rows;
    if (cols <= 0 || rows <= 0 ||
        !DDCreateSurface(&cache->sd, cols * m_nPitchX, rows * m_nLineHeight, 1, DDMEMORYTYPE_SYSTEM,
                         DTMEMORYTYPE_SYSTEM, nullptr))
      cache.reset();
    return cache;
  };
  m_lpFastFont_Half = make(FONTCACHE::HALF, kHalfColumns, kHalfRows);
  if (!m_lpFastFont_Half) {
    LogReport("m_lpFastFont_Half Err");
    RequestClose();
    return false;
  }
  int cols, rows;
  if (d.bDirect3D) {
    // Direct3D limits the cache to 1024 pixels and 32 cells per side, so a 24-pixel pitch gives 32
    // columns. DirectDraw is bounded by the display: 640 / 24 = 26 columns and, on a 480-line
    // display, 20 rows.
    cols = std::min(1024 / m_nPitchX, 32);
    rows = std::min(1024 / m_nLineHeight, 32);
  } else {
    cols = std::min(d.nWidth / m_nPitchX, 32);
    rows = std::min(d.nHeight / m_nLineHeight, 30);
  }
  m_lpFastFont_FullAdd = make(FONTCACHE::FULL, cols, rows);
  if (!m_lpFastFont_FullAdd) {
    LogReport("m_lpFastFont_FullAdd Err");
    RequestClose();
    return false;
  }
  FillHalfCache();
  FillFullCache(false);
  return true;
}

void Font::DrawGlyph(Target& t, int x, int y, char32_t code, bool bSingleByte, const GlyphClip& clip) {
  if (!t.view.Valid() || !m_lpFace) return;
  // Characters the face lacks are drawn as the missing-glyph mark, or '?' if that is absent too.
  if (!m_lpFace->Has(code)) code = m_lpFace->Has(kMissingGlyph) ? kMissingGlyph : U'?';
  // Monochrome where there is no alpha to soften the edges with.
  bool mono = !t.bDirect3D || t.view.format == PixelFormat::A1R5G5B5 || t.view.format == PixelFormat::R5G6B5;
  platform::GlyphImage g;
  if (!m_lpFace->Render(code, mono, g)) return;
  int gx = x, gy = y;
  // Single-byte glyphs are moved right by pitch / 8 and down by line / 16 - 1. A 16 x 16 cell
  // gives +2 and +0.
  if (bSingleByte) {
    gx += m_nPitchX / 8;
    gy += m_nLineHeight / 16 - 1;
  }
  // Centring replaces the x offset with half the space left after the glyph's advance.
  if (m_bCentre && m_nPitchX > 0) gx = x + (m_nPitchX - g.advance) / 2;
  PaintGlyph(t.view, gx, gy, g, m_dwColor, t.bDirect3D, clip);
}

void Font::FillHalfCache() {
  FONTCACHE& cache = *m_lpFastFont_Half;
  Target t(&cache.sd);
  // Cleared to the key on DirectDraw and to 0 on Direct3D, so empty parts of a cell stay
  // transparent when CopyKeyed copies it.
  ClearView(t.view, t.bDirect3D ? 0 : Display().dwColorKey);
  // Codes below 16 and the space stay blank.
  for (int code = 16; code < 256; ++code) {
    if (code == ' ') continue;
    char byte = static_cast<char>(code);
    SjisChar c = DecodeSjisChar(&byte, 1);
    int x = cache.CellX(code), y = cache.CellY(code);
    DrawGlyph(t, x, y, c.code, true, {x, y, x + cache.nCellWidth, y + cache.nCellHeight});
  }
  cache.sd.bLost = false;
}

void Font::FillFullCache(bool bRestore) {
  FONTCACHE& cache = *m_lpFastFont_FullAdd;
  // A fresh fill resets the list and reseeds it. A restore keeps the list and redraws every cell
  // in place.
  if (!bRestore) {
    cache.chars.clear();
    cache.lookup.clear();
    cache.nUsed = 0;
    std::string common = Utf8ToSjis(kCommonCharacters);
    // Only two-byte characters are added, and each only once.
    WalkText(common, [&](const SjisChar& c, const char* p, int, int) {
      if (c.length == 2 && !cache.Find(static_cast<BYTE>(p[0]), static_cast<BYTE>(p[1])))
        cache.Add(static_cast<BYTE>(p[0]), static_cast<BYTE>(p[1]));
    });
  }
  Target t(&cache.sd);
  ClearView(t.view, t.bDirect3D ? 0 : Display().dwColorKey);
  for (const FONTCACHECHAR& c : cache.chars) {
    char bytes[2] = {static_cast<char>(c.b0), static_cast<char>(c.b1)};
    SjisChar sc = DecodeSjisChar(bytes, 2);
    DrawGlyph(t, c.x, c.y, sc.code, false, {c.x, c.y, c.x + cache.nCellWidth, c.y + cache.nCellHeight});
  }
  cache.sd.bLost = false;
}

void Font::DrawGlyphIntoCache(FONTCACHE& cache, const FONTCACHECHAR& c) {
  // Draws the new cell without clearing it; the cell was cleared when the cache was last filled.
  Target t(&cache.sd);
  char bytes[2] = {static_cast<char>(c.b0), static_cast<char>(c.b1)};
  SjisChar sc = DecodeSjisChar(bytes, 2);
  DrawGlyph(t, c.x, c.y, sc.code, false, {c.x, c.y, c.x + cache.nCellWidth, c.y + cache.nCellHeight});
}

void Font::CopyCell(Target& t, FONTCACHE& cache, const FONTCACHECHAR& c, int x, int y) {
  SoftSurface* src = cache.sd.Pixels();
  if (!src) return;
  CopyKeyed(t.view, x, y, GlyphCanvas::Of(*src), c.x, c.y, cache.nCellWidth, cache.nCellHeight, t.bDirect3D,
            Display().dwColorKey);
}

void Font::DrawCharacters(Target& t, int x, int y, const std::string& text, bool bIcons) {
  const bool fast = m_bFastCache && m_lpFastFont_Half && m_lpFastFont_FullAdd;
  // Proportional fonts bypass the caches. The pen moves by each glyph's advance and returns to x
  // at each new line.
  if (m_nPitchX <= 0) {
    // Proportional: each line as a whole, glyph after glyph.
    int line = -1, pen = x;
    WalkText(text, [&](const SjisChar& c, const char*, int col, int l) {
      if (l != line || col == 0) pen = x, line = l;
      int top = y + l * m_nLineHeight;
      DrawGlyph(t, pen, top, c.code, false, t.All());
      pen += m_lpFace->Advance(m_lpFace->Has(c.code) ? c.code : kMissingGlyph);
    });
    return;
  }
  WalkText(text, [&](const SjisChar& c, const char* p, int col, int line) {
    int cx = x + col * m_nPitchX, cy = y + line * m_nLineHeight;
    // A glyph stays inside its cell, as it does in the caches.
    const GlyphClip cellClip{cx, cy, cx + m_nPitchX, cy + m_nLineHeight};
    auto b0 = static_cast<BYTE>(p[0]);
    if (c.length == 1) {
      // Spaces, and icon letters when icons are on, leave the cell empty. DrawIcons fills the
      // icons later.
      if (b0 == ' ' || (bIcons && IsIconLetter(p[0]))) return;
      if (fast) {
        // The half-cache entry is built on the spot, with the byte itself as its slot.
        CopyCell(t, *m_lpFastFont_Half, {b0, 0, b0, m_lpFastFont_Half->CellX(b0), m_lpFastFont_Half->CellY(b0)}, cx, cy);
      } else {
        DrawGlyph(t, cx, cy, c.code, true, cellClip);
      }
      return;
    }
    auto b1 = static_cast<BYTE>(p[1]);
    if (b0 == 0x81 && b1 == 0x40) return;  // the full-width space
    if (!fast) {
      DrawGlyph(t, cx, cy, c.code, false, cellClip);
      return;
    }
    FONTCACHE& full = *m_lpFastFont_FullAdd;
    const FONTCACHECHAR* cell = full.Find(b0, b1);
    // An unseen character gets a cell and is drawn into it once. Later uses only copy the cell.
    if (!cell && (cell = full.Add(b0, b1)) != nullptr) DrawGlyphIntoCache(full, *cell);
    if (cell) {
      CopyCell(t, full, *cell, cx, cy);
    } else {
      DrawGlyph(t, cx, cy, c.code, false, cellClip);  // the cache is full
    }
  });
}

void Font::DrawIcons(DDSURFACEDATA* lpDst, int x, int y, const std::string& text) {
  DDSURFACEDATA* icons = TableSurface(m_nIconSurface);
  if (!icons || m_nPitchX <= 0) return;
  WalkText(text, [&](const SjisChar& c, const char* p, int col, int line) {
    if (c.length != 1 || !IsIconLetter(p[0])) return;
    // Icon letter n is read from x = n x pitch on the icon surface's first row.
    DDBlt(lpDst, x + col * m_nPitchX, y + line * m_nLineHeight, m_nPitchX, m_nLineHeight, icons,
          (p[0] - 'a') * m_nPitchX, 0, 1);
  });
}

bool Font::DrawText(DDSURFACEDATA* lpDst, int x, int y, const std::string& text, bool bNoIcon) {
  if (!lpDst || !m_lpFace || text.empty()) return false;
  bool icons = m_bIcon && !bNoIcon && TableSurface(m_nIconSurface) != nullptr;
  {
    Target t(lpDst);
    if (!t.view.Valid()) return false;
    DrawCharacters(t, x, y, text, icons);
  }
  if (icons) DrawIcons(lpDst, x, y, text);
  return true;
}

bool Font::DrawTextF(DDSURFACEDATA* lpDst, int x, int y, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = FormatV(256, fmt, args);
  va_end(args);
  return DrawText(lpDst, x, y, text);
}

TEXTSIZE Font::Measure(const std::string& text) {
  // Fixed pitch: the width is (last column + 1) x pitch of the longest line, so "ab\ncde" at pitch
  // 10 gives 30. Proportional fonts sum the advances per line. The height is lines x line height.
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  int widest = 0;
  if (m_nPitchX > 0) {
    WalkText(text, [&](const SjisChar&, const char*, int col, int) { widest = std::max(widest, (col + 1) * m_nPitchX); });
  } else if (m_lpFace) {
    std::vector<int> widths(static_cast<std::size_t>(lines), 0);
    WalkText(text, [&](const SjisChar& c, const char*, int, int line) {
      widths[static_cast<std::size_t>(line)] += m_lpFace->Advance(m_lpFace->Has(c.code) ? c.code : kMissingGlyph);
    });
    widest = *std::max_element(widths.begin(), widths.end());
  }
  return {widest, lines * m_nLineHeight};
}

bool Font::DrawWindowFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h) {
  if (!lpDst) return false;
  if (DDSURFACEDATA* back = TableSurface(m_nWindowSurface)) {
    DDBltFramed(lpDst, x, y, w, h, back, m_nFrameThickness, static_cast<DWORD>(m_nFrameColor));
  } else if (m_nFrameThickness > 0) {
    // Without a background picture the box is only its frame.
    DDDrawFrame(lpDst, x - m_nFrameThickness, y - m_nFrameThickness, w + 2 * m_nFrameThickness,
                h + 2 * m_nFrameThickness, m_nFrameThickness, static_cast<DWORD>(m_nFrameColor));
  }
  return true;
}

bool Font::DrawWindow(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const std::string& text, int nMargin) {
  // A zero size is measured from the text, and the width includes nMargin.
  if (w == 0 || h == 0) {
    TEXTSIZE size = Measure(text);
    if (w == 0) w = nMargin + size.cx;
    if (h == 0) h = size.cy;
  }
  if (x == kCentreArgument || y == kCentreArgument) {
    DDSURFACEDATA* back = TableSurface(m_nWindowSurface);
    // Centres against the window background surface, or against the display when none exists. A
    // 640-wide display and w = 200 give x = 220.
    int bw = back ? back->nWidth : Display().nWidth, bh = back ? back->nHeight : Display().nHeight;
    if (x == kCentreArgument) x = (bw - w) / 2;
    if (y == kCentreArgument) y = (bh - h) / 2;
  }
  if (!DrawWindowFrame(lpDst, x, y, w, h)) return false;
  DrawText(lpDst, x + nMargin, y, text);
  return true;
}

bool Font::DrawWindowF(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nMargin, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The window text buffer is 4096 bytes, while DrawTextF allows 256.
  std::string text = FormatV(4096, fmt, args);
  va_end(args);
  return DrawWindow(lpDst, x, y, w, h, text, nMargin);
}

bool Font::OnRestoreSurfaces() {
  if (!m_lpFastFont_Half || !m_lpFastFont_FullAdd) return true;
  // Both caches are redrawn. The double-byte cache keeps its character list.
  FillHalfCache();
  FillFullCache(true);
  return true;
}

bool Font::OnResetDevice() {
  // Only caches marked lost are redrawn.
  if (m_lpFastFont_Half && m_lpFastFont_Half->sd.bLost) FillHalfCache();
  if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->sd.bLost) FillFullCache(true);
  return true;
}
