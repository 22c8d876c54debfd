// Palettes: fade and rotation arithmetic, loading, colour sets with their
// blend tables, the scene fades and the colour animation.
#include <cmath>

#include "DisplayFixture.hpp"
#include "render/Palette.hpp"

namespace {

using Palettes = DisplayTest;

// Entry i is (i, 255 − i, i / 2), so red equals the index and a rotated entry's red shows where it
// came from; entry 200 is (200, 55, 100).
PALETTE ColourRamp() {
  PALETTE p{};
  for (int i = 0; i < 256; ++i) p[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
  return p;
}

bool Same(const PALETTEENTRY& a, BYTE r, BYTE g, BYTE b) { return a.peRed == r && a.peGreen == g && a.peBlue == b; }

// Every case fits out = (src × level + colour × (256 − level)) >> 8 per channel: at level 128,
// green 101 gives 12928 >> 8 = 50. Level 256 keeps the source and level 0 gives the colour. Each
// written entry gets peFlags 1.
TEST(PaletteArithmetic, FadeBlendsEachChannelByLevel) {
  struct Case {
    int level;
    BYTE r, g, b;           // the colour faded toward
    PALETTEENTRY src, out;  // one entry before and after
  } cases[] = {
      {128, 0, 0, 0, {255, 101, 3, 0}, {127, 50, 1, 1}},     // halves, remainder dropped
      {256, 9, 9, 9, {255, 101, 3, 0}, {255, 101, 3, 1}},    // unchanged
      {0, 10, 20, 30, {255, 101, 3, 0}, {10, 20, 30, 1}},    // the solid colour
      {64, 255, 255, 255, {0, 0, 0, 0}, {191, 191, 191, 1}},  // (255 x 192) >> 8
  };
  for (const Case& c : cases) {
    PALETTE src{}, out{};
    src[7] = c.src;
    // The neighbours start as (1, 2, 3, 4), so a write outside the inclusive range 7..7 would
    // show.
    out[6] = out[8] = {1, 2, 3, 4};
    DDPaletteFade(out.data(), 7, 7, c.level, c.r, c.g, c.b, src.data());
    EXPECT_TRUE(Same(out[7], c.out.peRed, c.out.peGreen, c.out.peBlue)) << "level " << c.level;
    EXPECT_EQ(out[7].peFlags, 1);
    EXPECT_TRUE(Same(out[6], 1, 2, 3));  // outside first..last
    EXPECT_TRUE(Same(out[8], 1, 2, 3));
  }
}

// Over the inclusive range 4..7, direction 1 gives out[i] = src[4 + (i − 4 + shift) mod 4] and
// direction 0 turns the other way. So shift 3 forward equals shift 1 backward, and shift 5 equals
// shift 1.
TEST(PaletteArithmetic, RotationMovesEntriesWithinTheRange) {
  struct Case {
    int shift, direction;
    int expected[4];  // the red (= source index) of entries 4..7
  } cases[] = {
      {1, 1, {5, 6, 7, 4}},
      {1, 0, {7, 4, 5, 6}},
      {3, 1, {7, 4, 5, 6}},
      {5, 1, {5, 6, 7, 4}},  // a shift beyond the range wraps
      {1, 2, {4, 5, 6, 7}},  // another direction leaves the copy
  };
  PALETTE src = ColourRamp();
  for (const Case& c : cases) {
    PALETTE out{};
    DDPaletteRotate(out.data(), 4, 7, c.shift, c.direction, src.data());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(out[4 + i].peRed, c.expected[i]) << "shift " << c.shift << " direction " << c.direction;
    // Entries 3 and 8 of out were zero before the call, so these reads show that entries outside
    // the range are copied from the source.
    EXPECT_EQ(out[3].peRed, 3);
    EXPECT_EQ(out[8].peRed, 8);
  }
}

TEST(PaletteArithmetic, FadeLevelIsTheTruncatedSine) {
  struct Case {
    int phase, level;
  } cases[] = {{0, 0}, {10, 44}, {45, 181}, {80, 252}, {90, 256}};
  for (const Case& c : cases) EXPECT_EQ(FadeLevel(c.phase), c.level) << c.phase;
}

// Each call draws the current phase, then moves it by step toward the far end, clamped there. The
// call that draws the end sets bit 0 and puts the phase back. Step 7 fading out draws 90, 83, …, 6
// in thirteen calls; the clamped 0 is the fourteenth.
TEST(PaletteArithmetic, FadesFinishAfterNinetyDegrees) {
  struct Case {
    int step, callsToFinish;
  } cases[] = {{10, 10}, {30, 4}, {100, 2}, {90, 2}, {7, 14}};
  for (const Case& c : cases) {
    PALETTE display{}, logical = ColourRamp();
    FadeOutPhase() = 90;
    FadeInPhase() = 0;
    int outCalls = 0, inCalls = 0;
    // The 100-call cap ends the loop if bit 0 never comes.
    while (outCalls < 100 && !(DDFadeOut(display.data(), 0, 255, 0, 0, 0, c.step, logical.data(), false) & 1))
      ++outCalls;
    while (inCalls < 100 && !(DDFadeIn(display.data(), 0, 255, 0, 0, 0, c.step, logical.data(), false) & 1)) ++inCalls;
    EXPECT_EQ(outCalls + 1, c.callsToFinish) << "fade-out step " << c.step;
    EXPECT_EQ(inCalls + 1, c.callsToFinish) << "fade-in step " << c.step;
    EXPECT_EQ(FadeOutPhase(), 90);  // ready for the next fade
    EXPECT_EQ(FadeInPhase(), 0);
  }
  // A reset finishes on the same call.
  PALETTE display{}, logical = ColourRamp();
  EXPECT_EQ(DDFadeOut(display.data(), 0, 255, 0, 0, 0, 10, logical.data(), true) & 1, 1);
  EXPECT_EQ(DDFadeIn(display.data(), 0, 255, 0, 0, 0, 10, logical.data(), true) & 1, 1);
}

// On an 8-bit DirectDraw display the fade works on palette entries, so the display palette and the
// hardware palette must both follow each step.
TEST_F(Palettes, EightBitFadeWritesTheDisplayAndHardwarePalettes) {
  Start(false, 8, false);
  PALETTE logical = ColourRamp();
  PALETTE& display = DisplayPalette();
  FadeInPhase() = 0;
  DDFadeIn(display.data(), 0, 255, 0, 0, 0, 10, logical.data(), false);
  EXPECT_TRUE(Same(display[200], 0, 0, 0));  // phase 0: black
  EXPECT_TRUE(Same(Display().hardwarePalette[200], 0, 0, 0));
  DDFadeIn(display.data(), 0, 255, 0, 0, 0, 80, logical.data(), false);  // phase 10: level 44
  // At level 44 toward black: (8800 >> 8, 2420 >> 8, 4400 >> 8) = (34, 9, 17).
  EXPECT_TRUE(Same(display[200], 200 * 44 >> 8, 55 * 44 >> 8, 100 * 44 >> 8));
  DDFadeIn(display.data(), 0, 255, 0, 0, 0, 10, logical.data(), false);  // phase 90: the picture
  EXPECT_TRUE(Same(display[200], 200, 55, 100));
  EXPECT_TRUE(Same(Display().hardwarePalette[200], 200, 55, 100));
}

// In 32-bit DirectDraw the call at phase 90 keeps a copy of the back buffer. Later calls write
// faded copies of it, so the scene's white fill is replaced, down to the last pixel (639, 479):
// 196, 98, 49.
TEST_F(Palettes, HighColourDirectDrawFadesTheFrameCapturedAtTheStart) {
  Start(false, 32);
  SoftSurface& back = *Display().BackBuffer.Pixels();
  back.Fill(0x00C86432);  // (200, 100, 50)
  PALETTE pal{};
  FadeOutPhase() = 90;
  DDFadeOut(pal.data(), 0, 255, 0, 0, 0, 10, pal.data(), false);  // phase 90 captures the picture
  EXPECT_EQ(back.Row<DWORD>(0)[0], 0x00C86432u);
  back.Fill(0x00FFFFFF);  // the scene draws something else
  DDFadeOut(pal.data(), 0, 255, 0, 0, 0, 10, pal.data(), false);  // phase 80: level 252
  DWORD expected = (200 * 252 >> 8) << 16 | (100 * 252 >> 8) << 8 | (50 * 252 >> 8);
  EXPECT_EQ(back.Row<DWORD>(479)[639], expected);
}

// Under Direct3D nothing is captured; the picture filled between the two calls is darkened where
// it stands.
TEST_F(Palettes, Direct3DFadeDarkensTheLivePicture) {
  Start(true, 32);
  SoftSurface& back = *Display().BackBuffer.Pixels();
  PALETTE pal{};
  FadeOutPhase() = 90;
  DDFadeOut(pal.data(), 0, 255, 0, 0, 0, 10, pal.data(), false);
  back.Fill(0xFFC86432);
  DDFadeOut(pal.data(), 0, 255, 0, 0, 0, 10, pal.data(), false);  // alpha 255 - floor(sin 80 x 255) = 4
  // sin 80° × 255 = 251.1 → 251, so each channel becomes c × 251 / 255: 196, 98, 49. The alpha
  // byte is masked off.
  DWORD expected = (200 * 251 / 255) << 16 | (100 * 251 / 255) << 8 | (50 * 251 / 255);
  EXPECT_EQ(back.Row<DWORD>(10)[10] & 0xFFFFFF, expected);
}

// The 16-bit pixels are widened to 8-bit channels, scaled by the level and narrowed back into
// their 5- and 6-bit fields.
TEST_F(Palettes, SixteenBitFadeScalesEveryChannel) {
  Start(false, 16);
  DDSURFACEDATA src, dst;
  ASSERT_TRUE(DDCreateSurface(&src, 2, 1, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr));
  ASSERT_TRUE(DDCreateSurface(&dst, 2, 1, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr));
  src.Pixels()->Fill(0xFFFF);  // white R5G6B5
  DDFade_UnPal(&dst, 128, 0, 0, 0, &src);
  // 255 x 128 >> 8 = 127; back into the fields: 127 x 31 / 255 = 15, 127 x 63 / 255 = 31.
  EXPECT_EQ(PixelAt(&dst, 1, 0), static_cast<DWORD>(15 << 11 | 31 << 5 | 15));
  DDEnd();
  // On the Direct3D path the call leaves a report line instead.
  Start(true, 32);
  DDFade_UnPal(&Display().BackBuffer, 128, 0, 0, 0, &Display().WorkSD);
  EXPECT_NE(Report().find("D3DではDDFade_UnPalは未対応"), std::string::npos);
}

// Entry n sits at row 8 + n / 16, column n mod 16, so the red pixel at (0, 8) is entry 0 and the
// green one at (1, 9) is entry 17.
TEST_F(Palettes, PalettePictureGivesEntriesByPath) {
  // A 24-bit picture: pure red at row 8, column 0 (entry 0), green at entry 17.
  std::vector<DWORD> pixels(16 * 24, 0x000000);
  pixels[8 * 16 + 0] = 0xFF0000;
  pixels[9 * 16 + 1] = 0x00FF00;
  std::string file = Write24("plt/P24.bmp", 16, 24, pixels);
  PALETTE pal{};
  Start(true, 32);
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, file, true));
  EXPECT_TRUE(Same(pal[0], 255, 0, 0));
  EXPECT_TRUE(Same(pal[17], 0, 255, 0));
  DDEnd();
  Start(false, 16);
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, file, true));
  EXPECT_TRUE(Same(pal[0], 31, 0, 0));  // the 16-bit fields themselves
  EXPECT_TRUE(Same(pal[17], 0, 63, 0));
  DDEnd();

  // An 8-bit picture on an 8-bit display: the colour table, with the system
  // entries marked in a window.
  std::vector<RGBQUAD> colours(256);
  // RGBQUAD stores blue, green, red, so entry i is red 255 − i, green 7, blue i; entry 100 reads
  // (155, 7, 100).
  for (int i = 0; i < 256; ++i) colours[i] = {static_cast<BYTE>(i), 7, static_cast<BYTE>(255 - i), 0};
  std::string file8 = Write8("plt/P8.bmp", 16, 24, std::vector<BYTE>(16 * 24, 0), colours);
  Start(false, 8);
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, file8, true));
  EXPECT_TRUE(Same(pal[100], 155, 7, 100));
  // With the third argument true, entries 5 and 250 get peFlags 2 and entry 100 gets 1; loaded
  // with false, entry 5 gets 1.
  EXPECT_EQ(pal[5].peFlags, 2);
  EXPECT_EQ(pal[100].peFlags, 1);
  EXPECT_EQ(pal[250].peFlags, 2);
  EXPECT_TRUE(Same(Display().hardwarePalette[100], 155, 7, 100));
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, file8, false));
  EXPECT_EQ(pal[5].peFlags, 1);
  EXPECT_FALSE(DDLoadPaletteFromFile(pal, "bmp\\plt\\none.bmp", false));
}

// hbt03 and hbt14 are full 65536-byte tables and hbt05 holds only 1000 bytes. No file is written
// for set 7, so the failure test can use it.
class ColourSets : public DisplayTest {
 protected:
  // The palette picture of the surface table (entry i = (i, 255 - i, i / 2))
  // and a blend table whose entry k holds k mod 251.
  void SetUp() override {
    DisplayTest::SetUp();
    std::vector<RGBQUAD> colours(256);
    for (int i = 0; i < 256; ++i)
      colours[i] = {static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
    Write8("plt/Palette.bmp", 16, 24, std::vector<BYTE>(16 * 24, 0), colours);
    std::string table(65536, '\0');
    // Byte k is k mod 251, so entry 1000 reads 247, and a check can see which index was taken.
    for (int k = 0; k < 65536; ++k) table[k] = static_cast<char>(k % 251);
    testsupport::WriteFile(dir_ / "bmp/hbt/hbt03.dat", table);
    testsupport::WriteFile(dir_ / "bmp/hbt/hbt14.dat", table);
    testsupport::WriteFile(dir_ / "bmp/hbt/hbt05.dat", table.substr(0, 1000));
    // The cached game paths are cleared so the files just written are found.
    ClearGamePathCache();
  }
};

// Set 3 copies 64..79 into 16..31 and 16..63 into 160..207. Display entry 20 therefore shows
// source 68, (68, 187, 34), and the blend table is hbt03.dat.
TEST_F(ColourSets, SetThreeRotatesTheColourGroups) {
  Start(false, 8, false);
  ASSERT_TRUE(DDSetColorSet(3));
  const PALETTE& logical = LogicalPalette();
  for (int i = 16; i < 32; ++i) EXPECT_EQ(logical[i].peRed, i + 48) << i;        // from 64..79
  for (int i = 160; i < 208; ++i) EXPECT_EQ(logical[i].peRed, i - 144) << i;     // from 16..63
  EXPECT_EQ(logical[15].peRed, 15);
  EXPECT_EQ(logical[208].peRed, 208);
  EXPECT_TRUE(Same(DisplayPalette()[20], 68, 187, 34));
  EXPECT_TRUE(Same(Display().hardwarePalette[20], 68, 187, 34));
  EXPECT_EQ(DDBlendTable()[1000], 1000 % 251);
  EXPECT_EQ(DDBlendTable()[65535], 65535 % 251);
}

// Group k is entries 16k..16k+15: set 14 spreads group 3, entries 48..63.
TEST_F(ColourSets, SetFourteenFillsEveryGroupWithGroupThree) {
  Start(false, 8, false);
  ASSERT_TRUE(DDSetColorSet(14));
  // Groups 1..12 cover entries 16..207, and each takes 48 + k at position k.
  for (int g = 0; g < 12; ++g)
    for (int k = 0; k < 16; ++k) EXPECT_EQ(LogicalPalette()[16 + g * 16 + k].peRed, 3 * 16 + k);
}

TEST_F(ColourSets, MissingOrShortTableIsReportedAndBlendsAreComputed) {
  Start(false, 8, false);
  ASSERT_TRUE(DDSetColorSet(3));
  PALETTE before = LogicalPalette();
  // Set 5 fails on its short table and set 7 on its missing file. Both return false and are
  // reported, and set 3's logical palette stays.
  EXPECT_FALSE(DDSetColorSet(5));  // 1000 bytes
  EXPECT_FALSE(DDSetColorSet(7));  // no file
  std::string report = Report();
  EXPECT_NE(report.find("hbt05.dat の読み込みに失敗！"), std::string::npos);
  EXPECT_NE(report.find("hbt07.dat の読み込みに失敗！"), std::string::npos);
  EXPECT_NE(report.find("short file (1000 bytes)"), std::string::npos);
  EXPECT_EQ(LogicalPalette()[20].peRed, before[20].peRed);  // the colours stay
  // The fallback: each pair blends to the entry nearest to the mean colour.
  PALETTE& display = DisplayPalette();
  // The blend table read below reflects these display entries: 1, 2 and 3 are distinct, and 4 up
  // are white, far from any mean tested.
  display = {};
  display[1] = {0, 0, 0, 0};
  display[2] = {200, 100, 50, 0};
  display[3] = {100, 50, 25, 0};
  for (int i = 4; i < 256; ++i) display[i] = {255, 255, 255, 0};
  const auto& table = DDBlendTable();
  // A colour blended with itself stays itself, and the order of a pair does not matter.
  EXPECT_EQ(table[2 + 256 * 2], 2);
  EXPECT_EQ(table[1 + 256 * 2], 3);  // the mean of black and (200, 100, 50)
  EXPECT_EQ(table[2 + 256 * 1], 3);
}

// Outside 8-bit mode the call returns true without opening any table.
TEST_F(ColourSets, OtherModesSucceedAtOnce) {
  Start(false, 32);
  EXPECT_TRUE(DDSetColorSet(9));  // no file for 9: nothing was read
  EXPECT_EQ(Report().find("hbt09"), std::string::npos);
}

// Calls 1 to 5 only count. The sixth turns the groups 208..211 and 236..239 by one place, while
// 207 and 240 stay. Hardware entry 211 then shows ramp entry 208, (208, 47, 104).
TEST_F(Palettes, EightBitAnimationTurnsFourColourGroupsEverySixthCall) {
  Start(false, 8, false);
  ResetColourAnimation();
  ColourAnimation().bRotate = true;
  PALETTE& display = DisplayPalette();
  display = ColourRamp();
  for (int i = 0; i < 5; ++i) AnimateColours();
  EXPECT_EQ(display[208].peRed, 208);
  AnimateColours();
  EXPECT_EQ(display[208].peRed, 209);
  EXPECT_EQ(display[211].peRed, 208);
  EXPECT_EQ(display[236].peRed, 237);
  EXPECT_EQ(display[239].peRed, 236);
  EXPECT_EQ(display[207].peRed, 207);
  EXPECT_EQ(display[240].peRed, 240);
  EXPECT_TRUE(Same(Display().hardwarePalette[211], 208, 47, 104));
  // The animation state outlives the test, so it is cleared here.
  ColourAnimation() = {};
}

TEST_F(Palettes, Direct3DPulseRisesFallsAndChangesColourEachCycle) {
  Start(true, 32);
  ResetColourAnimation();
  // Each AnimateColours call moves the pulse by nPulseStep, and DDPulseColour gives each entry's
  // resulting opaque diffuse.
  ColourAnimation().nPulseStep = 100;
  // Entry 1 before each step: 0, 100, 200, 200 (turns), 100, 100 (turns, a cycle).
  const int values[] = {0, 100, 200, 200, 100, 100};
  for (int v : values) {
    AnimateColours();
    EXPECT_EQ(DDPulseColour(1).dwDiffuse, 0xFF000000u | v << 16 | v << 8 | v);
  }
  EXPECT_EQ(DDPulseColour(2).nColorOp, 10);
  EXPECT_EQ(DDPulseColour(7).dwDiffuse, 0xFF000000u | 100 << 16 | 25);
  EXPECT_EQ(DDPulseColour(9).dwDiffuse, 0xFF000000u | 100 << 8);  // green after the first cycle
  ColourAnimation() = {};
}

}  // namespace
