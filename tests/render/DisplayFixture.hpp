#pragma once
// A display started in a fresh game folder of its own, with helpers to write
// small bitmaps into it. Each test starts from a clean device.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GamePath.hpp"
#include "render/BmpFile.hpp"
#include "render/Display.hpp"
#include "render/SurfaceTable.hpp"
#include "core/Log.hpp"
#include "support/TestSupport.hpp"

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    ClearGamePathCache();
    InitReport("Report_Game.txt");
    DDTestSwitches() = {};
    LogicalPalette() = {};
  }
  void TearDown() override {
    DDEnd();
    DDTestSwitches() = {};
    std::filesystem::current_path(oldDir_);
    ClearGamePathCache();
  }

  // Starts the display: windowed unless asked, no vertical sync.
  void Start(bool direct3D, int bpp, bool windowed = true) {
    ASSERT_TRUE(DDInit(direct3D ? 1 : 0, nullptr, 640, 480, bpp, 0, windowed ? 1 : 0, 1, 60, 0, table_.data(),
                       info_.data(), SD_COUNT));
  }

  // Writes a 24-bit bitmap of 0x00RRGGBB pixels (top row first) at bmp/NAME.
  std::string Write24(const std::string& name, int w, int h, const std::vector<DWORD>& pixels) {
    Bitmap b;
    b.nWidth = w;
    b.nHeight = h;
    b.pixels = pixels;
    return WriteBitmap(name, b);
  }
  // Writes an 8-bit bitmap with the colour table `colours`.
  std::string Write8(const std::string& name, int w, int h, const std::vector<BYTE>& indices,
                     const std::vector<RGBQUAD>& colours) {
    Bitmap b;
    b.nWidth = w;
    b.nHeight = h;
    b.indices = indices;
    b.colours = colours;
    b.colours.resize(256);
    return WriteBitmap(name, b);
  }
  std::string WriteBitmap(const std::string& name, const Bitmap& b) {
    auto bytes = EncodeBmp(b);
    testsupport::WriteFile(dir_ / "bmp" / name, std::string(bytes.begin(), bytes.end()));
    ClearGamePathCache();
    return "bmp\\" + name;
  }

  std::string Report() const { return testsupport::ReadFile(dir_ / "Report_Game.txt"); }

  // Pixel (x, y) of a record, through a lock.
  static DWORD PixelAt(DDSURFACEDATA* sd, int x, int y) {
    DDSurfaceLock lock(sd);
    EXPECT_TRUE(lock.Locked());
    if (!lock.Locked()) return 0xDEADBEEF;
    if (lock.m_nBpp == 8) return lock.Row<BYTE>(y)[x];
    if (lock.m_nBpp == 16) return lock.Row<WORD>(y)[x];
    return lock.Row<DWORD>(y)[x];
  }
  static std::vector<DWORD> RowOf(DDSURFACEDATA* sd, int y, int w) {
    std::vector<DWORD> row;
    for (int x = 0; x < w; ++x) row.push_back(PixelAt(sd, x, y));
    return row;
  }

  testsupport::TempDir dir_;
  std::filesystem::path oldDir_;
  SurfaceTable table_;
  SurfaceInfoTable info_ = AppSurfaceInfo();
};
