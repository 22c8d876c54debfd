// Presenting: the back buffer of every path and depth becomes the window's
// 0x00RRGGBB frame, and --screenshot writes that frame.
#include <filesystem>

#include "DisplayFixture.hpp"
#include "core/Log.hpp"
#include "platform/MessageBox.hpp"
#include "platform/Png.hpp"

namespace {

using Present = DisplayTest;

// Writes raw pixel values into the first row of the real back buffer.
void FillBackRow(const std::vector<DWORD>& values) {
  // Picks whichever DirectDraw or Direct3D surface backs the buffer and stores each value raw at
  // its pixel size, so a case sets exact bit patterns.
  DisplayState& d = Display();
  SoftSurface& back = d.BackBuffer.lpDD ? *d.BackBuffer.lpDD->lpSurface : *d.BackBuffer.lpDT->lpSurface;
  for (std::size_t i = 0; i < values.size(); ++i) {
    switch (back.BytesPerPixel()) {
      case 1: back.Row<BYTE>(0)[i] = static_cast<BYTE>(values[i]); break;
      case 2: back.Row<WORD>(0)[i] = static_cast<WORD>(values[i]); break;
      default: back.Row<DWORD>(0)[i] = values[i]; break;
    }
  }
}

// DirectDraw and full-screen Direct3D read 16 bits as R5G6B5, so 0x8410 is (16, 32, 16) → (132,
// 130, 132). Windowed Direct3D reads A1R5G5B5, so 0x4210 is 16 in each field → 0x848484. At 32
// bits the top byte is dropped.
TEST_F(Present, BackBufferBecomesTheWindowFrame) {
  struct Case {
    const char* name;
    bool direct3D, windowed;
    int bpp;
    std::vector<DWORD> back, frame;
  };
  // 16 bits: each field widened to (field * 255 + max / 2) / max: 16 of 31 -> 132, 32 of 63 -> 130.
  std::vector<Case> cases = {
      {"DirectDraw 8", false, false, 8, {5, 0}, {0x0A141E, 0x0000FF}},
      {"DirectDraw 16", false, true, 16, {0xF800, 0x07E0, 0x001F, 0x8410}, {0xFF0000, 0x00FF00, 0x0000FF, 0x848284}},
      {"DirectDraw 32", false, true, 32, {0x123456, 0xFF000001}, {0x123456, 0x000001}},
      {"Direct3D 16 windowed", true, true, 16, {0xFC00, 0x03E0, 0x4210}, {0xFF0000, 0x00FF00, 0x848484}},
      {"Direct3D 16 full screen", true, false, 16, {0xF800, 0x8410}, {0xFF0000, 0x848284}},
      {"Direct3D 32", true, true, 32, {0xAB123456}, {0x123456}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.direct3D, c.bpp, c.windowed);
    // 8 bits: the hardware palette shows entry 5 as set, entry 0 of a full-screen
    // device starts blue.
    PALETTEENTRY five{10, 20, 30, 0};
    DDSetPaletteEntries(5, 1, &five);
    FillBackRow(c.back);
    // A return of 1 marks a successful present, after which DDPresentedFrame gives its 0x00RRGGBB
    // pixels.
    ASSERT_EQ(DDPresent(), 1);
    const DWORD* frame = DDPresentedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::vector<DWORD>(frame, frame + c.frame.size()), c.frame);
    DDEnd();
  }
}

TEST_F(Present, ClearingTheBackBufferShowsNothing) {
  Start(true, 32);
  FillBackRow({0xFFFFFFFF});
  // The presented pixel is 0 although white was written first.
  DDClearBackBuffer();
  ASSERT_EQ(DDPresent(), 1);
  EXPECT_EQ(DDPresentedFrame()[0], 0u);
}

// DDMesBox passes its first argument as the text and its second as the caption. It turns on dialog
// mode while the box is up, and afterwards leaves dialog mode off and the open scene closed.
TEST_F(Present, MessageBoxOverAFullScreenDisplay) {
  Start(true, 32, false);
  std::vector<std::string> shown;
  bool dialogModeDuringBox = false;
  platform::SetMessageBoxHandler([&](const std::string& caption, const std::string& text, platform::BoxButtons,
                                     platform::BoxAnswer answer) {
    shown.push_back(caption + "|" + text);
    dialogModeDuringBox = Display().bDialogMode;
    return answer;
  });
  DDBeginScene();
  EXPECT_EQ(DDMesBox("本文", "見出し", MB_OK), 1);
  platform::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"見出し|本文"});
  EXPECT_TRUE(dialogModeDuringBox);
  EXPECT_FALSE(Display().bDialogMode);
  EXPECT_FALSE(lpDTCon()->bSceneOpen);
}

TEST_F(Present, ErrorBoxesGoThroughTheDialogModeInFullScreen) {
  Start(true, 32, false);
  std::vector<bool> dialogMode;
  platform::SetMessageBoxHandler([&](const std::string&, const std::string&, platform::BoxButtons,
                                     platform::BoxAnswer answer) {
    dialogMode.push_back(Display().bDialogMode);
    return answer;
  });
  // While routing is on, an error box is shown in dialog mode; once it is off, the next box is
  // not.
  DDRouteErrorBoxes(true);
  ErrorBox("over the game");
  DDRouteErrorBoxes(false);
  ErrorBox("plain");
  platform::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(dialogMode, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Display().bDialogMode);
}

// Each test gets a copy of the default game directory, so its System.ini and report stay private.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(testsupport::EnvPath("TARVIK_DEFAULT_GAME"), dir_.path(),
                          std::filesystem::copy_options::recursive);
  }
  testsupport::RunResult Run(const std::string& ini, const std::vector<std::string>& extra) {
    testsupport::WriteFile(dir_ / "System.ini", ini);
    // Only three frames run, so a request for frame 9 lies past the end.
    std::vector<std::string> args = {"--headless", "--no-wait", "--text-sample", "--frames", "3", "--game-dir", dir_.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunTarvik(args);
  }
  testsupport::TempDir dir_;
};

TEST_F(Screenshot, WritesThePresentedFrameOnEveryPath) {
  // Direct3D windowed, Direct3D full-screen 16 bits, and DirectDraw full-screen 16 and 32 bits.
  for (const char* ini : {"Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n", "Direct3D=1\nWindowMode=0\nBpp=16\nShowFps=0\nExit\n",
                          "Direct3D=0\nWindowMode=0\nBpp=16\nShowFps=0\nExit\n", "Direct3D=0\nWindowMode=0\nBpp=32\nShowFps=0\nExit\n"}) {
    SCOPED_TRACE(ini);
    std::string shot = (dir_ / "shot.png").string();
    std::filesystem::remove(shot);
    // A request is frame:path; frame 2 lies within the frames run.
    auto r = Run(ini, {"--screenshot", "2:" + shot});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(shot, pixels, w, h, error)) << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The corners are black on these paths (the scene's box lies in the middle).
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[640 * 480 - 1], 0u);
    // No temporary file may remain beside the screenshot.
    EXPECT_FALSE(std::filesystem::exists(shot + ".tmp"));
    std::string report = testsupport::ReadFile(dir_ / "Report_Game.txt");
    EXPECT_NE(report.find(std::string("VSync : ")), std::string::npos);
    // The report's Mode line must match the WindowMode in the ini.
    EXPECT_NE(report.find(std::string(ini).find("WindowMode=1") != std::string::npos ? "Mode : Window\n"
                                                                                      : "Mode : Fullscreen\n"),
              std::string::npos);
  }
}

TEST_F(Screenshot, BadRequestsAreReported) {
  // Frame 0, a missing colon, an empty path and a non-numeric frame each end the run with code 2.
  for (const char* bad : {"0:x.png", "x.png", "2:", "a:b.png"}) {
    auto r = Run("WindowMode=1\nExit\n", {"--screenshot", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
  }
  // A frame that cannot be written is reported, and the game goes on.
  auto r = Run("WindowMode=1\nExit\n", {"--screenshot", "1:" + (dir_ / "no" / "such" / "dir.png").string()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("screenshot"), std::string::npos);
  // A frame the run never reaches is reported too.
  r = Run("WindowMode=1\nExit\n", {"--screenshot", "9:" + (dir_ / "late.png").string()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("not taken"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "late.png"));
}

}  // namespace
