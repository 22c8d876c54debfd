/*
 * Table-driven tests of DecideDisplayMode: each ModeCase builds a DisplayModeInput through In and
 * says whether the decision succeeds, then gives either the expected bpp and vsync or the exact
 * refusal message. The parameterized suite checks those fields case by case, and a separate test
 * covers the sizing frame and video stretch flags.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/DisplayMode.hpp"

namespace {

// Expected when a window asks for a colour depth unlike the desktop's, as with 16 bpp on the
// default 32 bpp desktop.
constexpr const char* kWindowMsg =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
// Expected for the other refusals, such as 8 or 24 bpp, including 8 bpp in a window on a palette
// project.
constexpr const char* kGeneralMsg = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

// bpp and vsync matter only when ok is true, message only when it is false.
struct ModeCase {
  const char* name;
  DisplayModeInput in;
  bool ok;
  int bpp;
  int vsync;
  const char* message;
};

// The defaults (no palette project, both full-screen depth choices 0, a 32 bpp desktop, an OS from
// Vista on) are what the case names take for granted unless an argument overrides them.
DisplayModeInput In(int d3d, int window, int bpp, int vsync, bool palette = false, int d3dDepth = 0, int ddDepth = 0,
                    int desktop = 32, bool oldOs = false) {
  DisplayModeInput in;
  in.direct3D = d3d;
  in.windowMode = window;
  in.bpp = bpp;
  in.vsync = vsync;
  in.paletteProject = palette;
  in.d3dFullScreenDepth = d3dDepth;
  in.ddFullScreenDepth = ddDepth;
  in.desktopBpp = desktop;
  in.osBeforeVista = oldOs;
  return in;
}

// Makes gtest print a failing parameter by its name rather than by the struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DisplayModeCases : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModeCases, Decides) {
  const ModeCase& c = GetParam();
  DisplayMode m = DecideDisplayMode(c.in);
  EXPECT_EQ(m.ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(m.bpp, c.bpp);
    EXPECT_EQ(m.vsync, c.vsync);
  } else {
    // ASSERT stops the test before EXPECT_STREQ could read a null message.
    ASSERT_NE(m.message, nullptr);
    EXPECT_STREQ(m.message, c.message);
  }
}

// Each instance is named after ModeCase::name, so names must stay unique and be letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayModeCases,
    ::testing::Values(
        ModeCase{"WindowBpp16On32Desktop", In(1, 1, 16, 2), false, 0, 0, kWindowMsg},
        ModeCase{"WindowBpp0TakesDesktop", In(1, 1, 0, 2), true, 32, 1, nullptr},
        ModeCase{"WindowDirectDrawNoVSync", In(0, 1, 0, 1), true, 32, 0, nullptr},
        ModeCase{"D3DVSyncAutoIsOn", In(1, 0, 0, 2), true, 32, 1, nullptr},
        ModeCase{"D3DProjectChoice16", In(1, 0, 0, 0, false, 1), true, 16, 0, nullptr},
        ModeCase{"D3DProjectOtherChoice32", In(1, 0, 0, 0, false, 2), true, 32, 0, nullptr},
        ModeCase{"DDFullAutoVSyncOffOnNewOs", In(0, 0, 0, 2), true, 32, 0, nullptr},
        ModeCase{"DDFullAutoVSyncOnOnOldOs", In(0, 0, 0, 2, false, 0, 0, 32, true), true, 32, 1, nullptr},
        ModeCase{"DDPaletteProjectChoice8", In(0, 0, 0, 1, true, 0, 2), true, 8, 1, nullptr},
        ModeCase{"DDFullColourChoice2Is32", In(0, 0, 0, 1, false, 0, 2), true, 32, 1, nullptr},
        ModeCase{"DDChoice1Is16", In(0, 0, 0, 1, false, 0, 1), true, 16, 1, nullptr},
        ModeCase{"D3DRefuses8", In(1, 0, 8, 1, true), false, 0, 0, kGeneralMsg},
        ModeCase{"DDFullColourRefuses8", In(0, 0, 8, 1, false), false, 0, 0, kGeneralMsg},
        ModeCase{"Refuses24", In(0, 0, 24, 1, true), false, 0, 0, kGeneralMsg},
        ModeCase{"Window8OnPaletteProjectGeneralMessage", In(0, 1, 8, 1, true, 0, 0, 32), false, 0, 0, kGeneralMsg}),
    [](const auto& info) { return std::string(info.param.name); });

// Window mode 2 gets a sizing frame only under Direct3D; an 8 bpp palette project turns video
// stretch off, while 16 bpp keeps it on.
TEST(DisplayMode, SizingFrameAndStretch) {
  EXPECT_TRUE(DecideDisplayMode(In(1, 2, 0, 0)).sizingFrame);
  EXPECT_FALSE(DecideDisplayMode(In(0, 2, 0, 0)).sizingFrame);
  EXPECT_TRUE(DecideDisplayMode(In(0, 0, 8, 0, true)).noVideoStretch);
  EXPECT_FALSE(DecideDisplayMode(In(0, 0, 16, 0, true)).noVideoStretch);
}

}  // namespace
