// Fonts: faces found for the Windows names, measuring, the glyph caches,
// icons and window boxes.
#include "DisplayFixture.hpp"
#include "platform/FontFace.hpp"
#include "render/Font.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "core/Text.hpp"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8); }

TEST(FontFaces, WindowsJapaneseNamesFindTheIpaFonts) {
  struct Case {
    const char* family;
    const char* file;
  } cases[] = {
      {"ＭＳ ゴシック", "ipag.ttf"},   {"ＭＳ Ｐゴシック", "ipagp.ttf"}, {"MS UI Gothic", "ipagp.ttf"},
      {"ＭＳ 明朝", "ipam.ttf"},       {"ＭＳ Ｐ明朝", "ipamp.ttf"},     {"HGP創英角ﾎﾟｯﾌﾟ体", "ipagp.ttf"},
      {"HG明朝B", "ipam.ttf"},
  };
  for (const Case& c : cases) {
    std::string file = platform::FindFontFile(c.family);
    EXPECT_EQ(std::filesystem::path(file).filename().string(), c.file) << c.family;
  }
  // A Latin face still draws Japanese text.
  std::string error;
  auto face = platform::FontFace::Open("Arial", 16, 0, error);
  ASSERT_TRUE(face) << error;
  EXPECT_TRUE(face->Has(U'あ'));
  EXPECT_TRUE(face->Has(U'A'));
}

class Fonts : public DisplayTest {
 protected:
  // A display with a plain palette: index 0 black (transparent), 241 white
  // text, 240 the frame colour, 5 the window background.
  void StartWithPalette(bool direct3D, int bpp, bool windowed = true) {
    Start(direct3D, bpp, windowed);
    PALETTE& pal = LogicalPalette();
    pal = {};
    pal[5] = {0, 0, 128, 1};
    pal[240] = {200, 0, 0, 1};
    pal[241] = {255, 255, 255, 1};
    DisplayPalette() = pal;
    DDSetPaletteEntries(0, 256, pal.data());
    DDSetTransmit(0, 0, 0);
  }
  FONTINFO Info(int pitch, int cache) {
    FONTINFO f;
    f.szFaceName = Sjis("ＭＳ ゴシック");
    f.nHeight = pitch;
    f.nPitchX = f.nLineHeight = pitch;
    f.nColor = 241;
    f.nFastCache = cache;
    return f;
  }
  // The colours of (x, y, w, h) of the back buffer (the unused top byte of
  // 32-bit pixels dropped).
  std::vector<DWORD> Area(int x, int y, int w, int h) {
    std::vector<DWORD> v;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) v.push_back(PixelAt(&Display().BackBuffer, i, j) & 0xFFFFFF);
    return v;
  }
  int Count(const std::vector<DWORD>& v, DWORD value) {
    return static_cast<int>(std::count(v.begin(), v.end(), value));
  }
  void ClearBack() { Display().BackBuffer.Pixels()->Fill(0); }
};

TEST_F(Fonts, MeasureCountsCharactersOnTheGrid) {
  StartWithPalette(false, 32);
  Font font;
  ASSERT_TRUE(font.Init(Info(16, 0)));
  EXPECT_NE(font.FontFile().find("ipag.ttf"), std::string::npos);
  EXPECT_NE(Report().find("ipag.ttf"), std::string::npos);  // the chosen file is logged
  struct Case {
    std::string text;
    int cx, cy;
  } cases[] = {
      {Sjis("Ａa"), 32, 16},           // one full-width and one ASCII letter
      {Sjis("ab\nあいう"), 48, 32},     // the widest line
      {"", 0, 16},
      {"a\x82", 32, 16},               // a lone lead byte at the end is one character
      {"\x82\x20x", 48, 16},           // a broken pair is two
      {"ab\n", 32, 32},
  };
  for (const Case& c : cases) {
    TEXTSIZE size = font.Measure(c.text);
    EXPECT_EQ(size.cx, c.cx) << SjisToUtf8(c.text);
    EXPECT_EQ(size.cy, c.cy) << SjisToUtf8(c.text);
  }
  // Without a pitch the widths come from the face.
  Font proportional;
  FONTINFO info = Info(16, 0);
  info.nPitchX = 0;
  ASSERT_TRUE(proportional.Init(info));
  TEXTSIZE narrow = proportional.Measure("ii"), wide = proportional.Measure(Sjis("ＷＷ"));
  EXPECT_GT(narrow.cx, 0);
  EXPECT_LT(narrow.cx, wide.cx);
}

TEST_F(Fonts, CachesHaveTheirGridAndCells) {
  StartWithPalette(false, 32);
  {  // the fonts go before the display ends
    Font font;
    ASSERT_TRUE(font.Init(Info(16, 1)));
    const FONTCACHE* half = font.HalfCache();
    const FONTCACHE* full = font.FullCache();
    ASSERT_TRUE(half && full);
    EXPECT_EQ(half->nColumns, 16);
    EXPECT_EQ(half->nRows, 16);
    EXPECT_EQ(half->CellX(0xB1), 16);   // column 1
    EXPECT_EQ(half->CellY(0xB1), 176);  // row 11
    // DirectDraw: min(640 / 16, 32) columns, min(480 / 16, 30) rows.
    EXPECT_EQ(full->nColumns, 32);
    EXPECT_EQ(full->nRows, 30);
    EXPECT_EQ(full->CellX(33), 16);
    EXPECT_EQ(full->CellY(33), 16);
    // Seeded with the 256 common characters in order; "ト" is listed twice
    // and takes one cell, so the last, "：", lands in cell 254.
    ASSERT_EQ(full->nUsed, 255);
    std::string zero = Sjis("０"), colon = Sjis("：");
    EXPECT_EQ(full->chars[0].b0, static_cast<BYTE>(zero[0]));
    EXPECT_EQ(full->chars[0].b1, static_cast<BYTE>(zero[1]));
    EXPECT_EQ(full->Find(static_cast<BYTE>(colon[0]), static_cast<BYTE>(colon[1]))->nCell, 254);
    int seeded = full->nUsed;

    // A new kanji takes the next cell, once.
    font.DrawText(&Display().BackBuffer, 0, 0, Sjis("漢漢"));
    EXPECT_EQ(full->nUsed, seeded + 1);
    std::string kan = Sjis("漢");
    const FONTCACHECHAR* cell = full->Find(static_cast<BYTE>(kan[0]), static_cast<BYTE>(kan[1]));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nCell, seeded);
    EXPECT_EQ(cell->x, seeded % 32 * 16);
    EXPECT_EQ(cell->y, seeded / 32 * 16);
    EXPECT_EQ(font.FullCacheCount(), seeded + 1);
  }

  // Direct3D: min(1024 / pitch, 32) by min(1024 / line height, 32).
  DDEnd();
  StartWithPalette(true, 32);
  Font d3d;
  ASSERT_TRUE(d3d.Init(Info(48, 1)));
  EXPECT_EQ(d3d.FullCache()->nColumns, 21);
  EXPECT_EQ(d3d.FullCache()->nRows, 21);
}

TEST_F(Fonts, CachedTextLooksLikeTextDrawnFromTheFace) {
  for (bool direct3D : {false, true}) {
    StartWithPalette(direct3D, 32);
    {
      Font cached, plain;
      ASSERT_TRUE(cached.Init(Info(16, 1)));
      ASSERT_TRUE(plain.Init(Info(16, 0)));
      std::string text = Sjis("Aｱあ漢\x82");  // ASCII, katakana, kana, a new kanji, a lone lead byte
      ClearBack();
      plain.DrawText(&Display().BackBuffer, 3, 5, text);
      std::vector<DWORD> expected = Area(0, 0, 100, 30);
      ClearBack();
      cached.DrawText(&Display().BackBuffer, 3, 5, text);
      EXPECT_EQ(Area(0, 0, 100, 30), expected) << (direct3D ? "Direct3D" : "DirectDraw");
      EXPECT_GT(Count(expected, 0xFFFFFF), 20);
      // The lone lead byte draws a visible replacement in its cell.
      std::vector<DWORD> last = Area(3 + 4 * 16, 5, 16, 16);
      EXPECT_LT(Count(last, 0), 256);
    }
    DDEnd();
  }
}

TEST_F(Fonts, FullCacheDrawsNewCharactersDirectly) {
  StartWithPalette(false, 8, false);
  // A pitch of 320 by 240: a full cache of 2 x 2 cells, filled by "０１２３".
  Font cached, plain;
  FONTINFO info = Info(16, 1);
  info.nPitchX = 320;
  info.nLineHeight = 240;
  ASSERT_TRUE(cached.Init(info));
  info.nFastCache = 0;
  ASSERT_TRUE(plain.Init(info));
  EXPECT_EQ(cached.FullCache()->nCapacity, 4);
  EXPECT_EQ(cached.FullCache()->nUsed, 4);
  ClearBack();
  plain.DrawText(&Display().BackBuffer, 0, 0, Sjis("漢"));
  std::vector<DWORD> expected = Area(0, 0, 20, 20);
  EXPECT_GT(Count(expected, 241), 10);
  for (int call = 0; call < 2; ++call) {
    ClearBack();
    cached.DrawText(&Display().BackBuffer, 0, 0, Sjis("漢"));
    EXPECT_EQ(Area(0, 0, 20, 20), expected);
  }
  EXPECT_EQ(cached.FullCache()->nUsed, 4);
}

TEST_F(Fonts, LowerCaseLettersBecomeIconsUnlessAskedNot) {
  StartWithPalette(false, 32);
  // An icon strip of 26 cells of 16 x 16, cell k filled with colour k + 1.
  std::vector<DWORD> strip(26 * 16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 26 * 16; ++x) strip[y * 26 * 16 + x] = static_cast<DWORD>(x / 16 + 1);
  std::string file = Write24("Sym.bmp", 26 * 16, 16, strip);
  ASSERT_EQ(DDCreateSurfaceFromFile(&table_[SD_SYMBOL], file, 1, 32, DDMEMORYTYPE_SYSTEM, 0, nullptr, 0, 0, 0), 0);
  Font font;
  FONTINFO info = Info(16, 1);
  info.nIconSurface = SD_SYMBOL;
  ASSERT_TRUE(font.Init(info));
  EXPECT_TRUE(font.m_bIcon);

  ClearBack();
  font.DrawText(&Display().BackBuffer, 0, 0, "ab");
  std::vector<DWORD> drawn = Area(0, 0, 32, 16);
  EXPECT_EQ(Count(drawn, 1), 256);  // cell 0 at the 'a'
  EXPECT_EQ(Count(drawn, 2), 256);  // cell 1 at the 'b'
  EXPECT_EQ(Count(drawn, 0xFFFFFF), 0);

  ClearBack();
  font.DrawText(&Display().BackBuffer, 0, 0, "ab", true);
  drawn = Area(0, 0, 32, 16);
  EXPECT_EQ(Count(drawn, 1) + Count(drawn, 2), 0);
  EXPECT_GT(Count(drawn, 0xFFFFFF), 10);  // the letters
}

TEST_F(Fonts, WindowBoxesAreFramedAndCentredOnTheBackground) {
  StartWithPalette(false, 32);
  std::string file = Write24("Win.bmp", 200, 100, std::vector<DWORD>(200 * 100, 0x000080));
  ASSERT_EQ(DDCreateSurfaceFromFile(&table_[SD_WINDOW], file, 1, 32, DDMEMORYTYPE_SYSTEM, 0, nullptr, 0, 0, 0), 0);
  Font font;
  FONTINFO info = Info(16, 1);
  info.nWindowSurface = SD_WINDOW;
  info.nFrameThickness = 1;
  info.nFrameColor = 240;
  ASSERT_TRUE(font.Init(info));
  ClearBack();
  ASSERT_TRUE(font.DrawWindow(&Display().BackBuffer, 10000, 5, 40, 20, "", 0));
  // (200 - 40) / 2 = 80; the frame lies outside the box.
  EXPECT_EQ(Area(79, 4, 42, 1), std::vector<DWORD>(42, 0xC80000));
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 79, 10), 0xC80000u);
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 120, 10), 0xC80000u);
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 80, 10), 0x000080u);
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 119, 24), 0x000080u);
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 100, 25), 0xC80000u);

  // Width and height 0: measured from the text; the margin is added once.
  ClearBack();
  font.DrawWindow(&Display().BackBuffer, 10, 10, 0, 0, Sjis("ＡＢ\nC"), 4);
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 10 + 4 + 32, 20), 0xC80000u);  // right frame
  EXPECT_EQ(PixelAt(&Display().BackBuffer, 20, 10 + 32), 0xC80000u);       // bottom frame
}

TEST_F(Fonts, RestoresDrawTheCachesAgain) {
  StartWithPalette(false, 32);
  Font font;
  ASSERT_TRUE(font.Init(Info(16, 1)));
  font.DrawText(&Display().BackBuffer, 0, 0, Sjis("漢"));
  int used = font.FullCacheCount();
  const FONTCACHE* full = font.FullCache();
  SoftSurface& surface = *const_cast<FONTCACHE*>(full)->sd.Pixels();
  std::vector<BYTE> before = surface.bits;
  surface.Fill(0);
  DDSimulateSurfacesLost();
  ASSERT_TRUE(RestoreLostSurfaces());
  EXPECT_EQ(font.FullCacheCount(), used);
  EXPECT_EQ(surface.bits, before);
}

TEST(FontCacheMode, ModeTwoDefersToTheSettingsOfThePath) {
  EXPECT_EQ(ResolveFontCacheMode(2, true, 0, 1), 0);
  EXPECT_EQ(ResolveFontCacheMode(2, false, 0, 1), 1);
  EXPECT_EQ(ResolveFontCacheMode(0, false, 1, 1), 0);
  AppFontOptions options;
  auto infos = AppFontInfo(options, false);
  EXPECT_EQ(infos[FONT_SMALL].nHeight, 9);
  EXPECT_EQ(infos[FONT_SMALL].nPitchX, 10);
  EXPECT_EQ(infos[FONT_MENU].nLineHeight, 16);
  EXPECT_EQ(infos[FONT_TITLE].nPitchX, 32);
  EXPECT_EQ(infos[FONT_TITLE].nFastCache, 0);
  EXPECT_EQ(infos[FONT_MENU].nFastCache, 1);
  EXPECT_EQ(AppFontInfo(options, true)[FONT_MENU].nFastCache, 0);
}

}  // namespace
