// The application's surface table over the default project's bitmaps, and the
// start of the display with its fallback.
#include <filesystem>

#include "DisplayFixture.hpp"
#include "platform/MessageBox.hpp"

namespace {

using SurfaceTableLoad = DisplayTest;

std::vector<int> StandardEntries() {
  std::vector<int> entries;
  for (int i = 0; i < SD_FIRST_FREE; ++i) entries.push_back(i);
  return entries;
}

TEST_F(SurfaceTableLoad, LoadsTheStandardBitmapsOnEveryPath) {
  // The default game's bitmap folder is copied before the cache is cleared, so that the loads
  // below find the real standard bitmaps in the test folder.
  std::filesystem::copy(std::filesystem::path(testsupport::EnvPath("TARVIK_DEFAULT_GAME")) / "bmp", dir_ / "bmp",
                        std::filesystem::copy_options::recursive);
  ClearGamePathCache();
  struct Case {
    bool direct3D;
    int bpp;
  };
  for (const Case& c : {Case{false, 8}, Case{false, 16}, Case{false, 32}, Case{true, 16}, Case{true, 32}}) {
    SCOPED_TRACE(testing::Message() << c.direct3D << " " << c.bpp);
    Start(c.direct3D, c.bpp, c.bpp != 8);
    ASSERT_TRUE(DDSetProjectTransmit(true, 0, 0, 0));
    auto entries = StandardEntries();
    ASSERT_TRUE(DDLoadSurfaces(table_.data(), entries.data(), static_cast<int>(entries.size())));
    EXPECT_EQ(table_[SD_TITLE].nWidth, 640);
    EXPECT_EQ(table_[SD_TITLE].nHeight, 480);
    EXPECT_EQ(table_[SD_BACK + 7].nWidth, 640);
    // The flipped character sheet holds every 32-dot frame mirrored in place.
    for (int x : {0, 5, 31, 40}) {
      // Each 32-dot frame is mirrored in place, so for x = 5 this gives 32 * 1 - 5 - 1 = 26, and
      // for x = 40 it gives 64 - 8 - 1 = 55, the matching column within the second frame.
      int mirrored = 32 * (x / 32 + 1) - x % 32 - 1;
      for (int y : {10, 20})
        EXPECT_EQ(PixelAt(&table_[SD_CHARA_MIRROR], x, y), PixelAt(&table_[SD_CHARA], mirrored, y)) << x << "," << y;
    }
    DDEnd();
  }
}

TEST_F(SurfaceTableLoad, AMissingBitmapFailsTheLoadWithItsName) {
  Start(true, 32);
  std::string title = Write24("Title.bmp", 2, 2, {1, 2, 3, 4});
  // Only Title.bmp is written, so SD_WINDOW has no file, and SD_FIRST_FREE, a free entry, has none
  // either.
  int entries[] = {SD_TITLE, SD_WINDOW, SD_FIRST_FREE};
  EXPECT_FALSE(DDLoadSurfaces(table_.data(), entries, 3));
  // Title is still loaded at its written size even though the call as a whole returns false.
  EXPECT_EQ(table_[SD_TITLE].nWidth, 2);
  EXPECT_EQ(table_[SD_WINDOW].lpDT->lpSurface, nullptr);
  // Only the standard picture is an error: a free entry is optional.
  std::string report = Report();
  auto at = report.find("bmp\\Window.bmp の読み込みに失敗！");
  EXPECT_NE(at, std::string::npos);
  // Searching again from past the first match checks that the message appears exactly once, for
  // Window.bmp.
  EXPECT_EQ(report.find("の読み込みに失敗！", at + 20), std::string::npos);
}

TEST_F(SurfaceTableLoad, Direct3DFailureFallsBackToDirectDraw) {
  struct Case {
    bool failSwitch;
    int bpp;
  };
  for (const Case& c : {Case{true, 32}, Case{false, 8}}) {
    SCOPED_TRACE(c.bpp);
    // The first case forces the Direct3D start to fail through the switch; the 8-bit case falls
    // back without the switch.
    DDTestSwitches().bFailDirect3D = c.failSwitch;
    bool direct3D = true;
    int fallbacks = 0;
    ASSERT_TRUE(DDInitWithFallback(direct3D, nullptr, c.bpp, false, true, table_.data(), info_.data(), SD_COUNT,
                                   [&] { ++fallbacks; }));
    // The flag is passed by reference and comes back false, and the fallback callback ran exactly
    // once.
    EXPECT_FALSE(direct3D);
    EXPECT_EQ(fallbacks, 1);
    EXPECT_EQ(Display().nBpp, c.bpp);
    EXPECT_NE(DDCon(), nullptr);
    EXPECT_EQ(lpDTCon(), nullptr);
    DDEnd();
  }
  // DirectDraw has no second chance.
  bool direct3D = false;
  // A failed DirectDraw start at 24 bits returns false, with no fallback to try.
  EXPECT_FALSE(DDInitWithFallback(direct3D, nullptr, 24, false, true, table_.data(), info_.data(), SD_COUNT, nullptr));
}

TEST_F(SurfaceTableLoad, EndingDirectDrawWithSurfacesLeftSaysSo) {
  Start(false, 16);
  DDSURFACEDATA released, leaked;
  ASSERT_TRUE(DDCreateSurface(&released, 8, 8, 0, 0, 0, nullptr));
  ASSERT_TRUE(DDCreateSurface(&leaked, 8, 8, 0, 0, 0, nullptr));
  DDReleaseSurface(&released);
  std::vector<std::string> boxes;
  // The handler records each box as "caption|text" and returns the given answer, so no box waits
  // for a user.
  platform::SetMessageBoxHandler([&](const std::string& caption, const std::string& text, platform::BoxButtons,
                                     platform::BoxAnswer answer) {
    boxes.push_back(caption + "|" + text);
    return answer;
  });
  DDEnd();
  platform::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(boxes, std::vector<std::string>{"DirectDraw|解放漏れがあります"});
  // DDEnd clears the unreleased surface's lpDD and empties the display's records.
  EXPECT_EQ(leaked.lpDD, nullptr);  // its memory went with the device
  EXPECT_TRUE(Display().ddRecords.empty());
}

}  // namespace
