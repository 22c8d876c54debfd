// Lost surfaces and lost devices, locks and the virtual back buffer.
#include "DisplayFixture.hpp"

namespace {

using Restore = DisplayTest;

// A failed ASSERT returns from this helper and marks the test failed, but the calling test keeps
// running.
void Poke(DDSURFACEDATA* sd, DWORD value) {
  DDSurfaceLock lock(sd);
  ASSERT_TRUE(lock.Locked());
  lock.Row<DWORD>(0)[0] = value;
}

TEST_F(Restore, LostDirectDrawSurfacesComeBackFromTheirFiles) {
  Start(false, 32);
  std::string file = Write24("r.bmp", 2, 1, {0x112233, 0x445566});
  // Two surfaces sit in the surface table and two outside it. In each pair one is loaded from the
  // file and one is drawn into, and a system-memory surface is added.
  DDSURFACEDATA& tableFile = table_[SD_BLOCK];
  DDSURFACEDATA& tableEmpty = table_[SD_FIRST_FREE];
  DDSURFACEDATA sceneFile, sceneEmpty, system;
  ASSERT_EQ(DDCreateSurfaceFromFile(&tableFile, file, 1, 32, DDMEMORYTYPE_VIDEO, 0, nullptr, 0, 0, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&tableEmpty, 2, 1, 0, DDMEMORYTYPE_VIDEO, 0, nullptr));
  ASSERT_EQ(DDCreateSurfaceFromFile(&sceneFile, file, 0, 32, DDMEMORYTYPE_VIDEO, 0, nullptr, 0, 2, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&sceneEmpty, 2, 1, 0, DDMEMORYTYPE_VIDEO, 0, nullptr));
  ASSERT_TRUE(DDCreateSurface(&system, 2, 1, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr));
  for (DDSURFACEDATA* sd : {&tableEmpty, &sceneEmpty, &system}) Poke(sd, 0xABCDEF);

  EXPECT_TRUE(RestoreLostSurfaces());  // nothing lost: nothing happens
  EXPECT_FALSE(tableEmpty.bLost);

  // A simulated loss empties the video surfaces. Restoring reloads those with a file and clears
  // their bLost. The empty ones stay marked lost and zeroed, so their owner knows to redraw, and
  // system memory is neither lost nor changed.
  DDSimulateSurfacesLost();
  EXPECT_EQ(PixelAt(&tableFile, 0, 0), 0u);
  ASSERT_TRUE(RestoreLostSurfaces());
  EXPECT_EQ(RowOf(&tableFile, 0, 2), (std::vector<DWORD>{0x112233, 0x445566}));
  EXPECT_EQ(RowOf(&sceneFile, 0, 2), (std::vector<DWORD>{0x445566, 0x112233}));  // mirrored again
  EXPECT_FALSE(tableFile.bLost);
  EXPECT_FALSE(sceneFile.bLost);
  EXPECT_TRUE(tableEmpty.bLost);
  EXPECT_TRUE(sceneEmpty.bLost);
  EXPECT_EQ(PixelAt(&sceneEmpty, 0, 0), 0u);
  EXPECT_FALSE(system.bLost);
  EXPECT_EQ(PixelAt(&system, 0, 0), 0xABCDEFu);
  // The next frame finds nothing lost.
  tableEmpty.bLost = false;
  EXPECT_TRUE(RestoreLostSurfaces());
  EXPECT_FALSE(tableEmpty.bLost);
}

TEST_F(Restore, LostDirect3DDeviceIsResetOnce) {
  Start(true, 32);
  std::string file = Write24("r.bmp", 2, 1, {0x112233, 0x445566});
  DDSURFACEDATA texture, target, system;
  ASSERT_EQ(DDCreateSurfaceFromFile(&texture, file, 0, 32, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&target, 2, 1, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr));
  ASSERT_EQ(DDCreateSurfaceFromFile(&system, file, 0, 32, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0), 0);
  Poke(&target, 0xFF010203);
  Poke(&system, 0xFF0A0B0C);

  // Without a lost device the restore changes nothing.
  EXPECT_EQ(DDRestoreSurface(), 1);
  EXPECT_FALSE(target.bLost);
  EXPECT_EQ(PixelAt(&target, 0, 0), 0xFF010203u);

  // After the loss DDPresent fails with 0. One DDRestoreSurface reloads the file texture with
  // opaque alpha, clears the render target and marks it and the virtual back buffer lost, and
  // leaves system surfaces alone, after which presenting works again.
  DDSimulateDeviceLost();
  EXPECT_EQ(DDPresent(), 0);
  EXPECT_EQ(DDRestoreSurface(), 1);
  EXPECT_EQ(RowOf(&texture, 0, 2), (std::vector<DWORD>{0xFF112233, 0xFF445566}));
  EXPECT_FALSE(texture.bLost);
  EXPECT_TRUE(target.bLost);
  EXPECT_TRUE(target.lpDT->bRenderTarget);
  EXPECT_EQ(PixelAt(&target, 0, 0), 0xFF000000u);  // cleared to the back buffer's key colour
  EXPECT_FALSE(system.bLost);
  EXPECT_EQ(PixelAt(&system, 0, 0), 0xFF0A0B0Cu);
  EXPECT_TRUE(Display().VirBackBuffer.bLost);
  EXPECT_EQ(DDPresent(), 1);
  std::string report = Report();
  // The restore is bracketed by entry and exit lines in the report.
  EXPECT_NE(report.find("Restore In"), std::string::npos);
  EXPECT_NE(report.find("Restore Out"), std::string::npos);
}

// Each call made on a path that lacks it writes only a report line: DDRestore under Direct3D,
// DDLock there returning false, and DDRestoreSurface under DirectDraw returning 1.
TEST_F(Restore, PathOnlyCallsLogAndReturn) {
  Start(true, 32);
  DDRestore();
  SurfacePixels px;
  DDSURFACEDATA sd;
  ASSERT_TRUE(DDCreateSurface(&sd, 2, 2, 0, 0, DTMEMORYTYPE_SYSTEM, nullptr));
  EXPECT_FALSE(DDLock(&sd, px));
  DDEnd();
  Start(false, 32);
  EXPECT_EQ(DDRestoreSurface(), 1);
  std::string report = Report();
  EXPECT_NE(report.find("D3DではDDRestoreは未対応"), std::string::npos);
  EXPECT_NE(report.find("D3DではDDLockは未対応"), std::string::npos);
  EXPECT_NE(report.find("DDではDDRestoreSurfaceは未対応"), std::string::npos);
}

// The alias was created with the target as its last argument, so locking it resolves to the
// target. The lock reads the render target into its system mirror and writes the mirror back when
// it ends.
TEST_F(Restore, RenderTargetLocksReadBackAndUpload) {
  Start(true, 32);
  DDSURFACEDATA target, alias;
  ASSERT_TRUE(DDCreateSurface(&target, 4, 4, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr));
  ASSERT_TRUE(DDCreateSurface(&alias, 4, 4, 0, 0, DTMEMORYTYPE_VIDEO_RT, &target));
  target.lpDT->lpSurface->Row<DWORD>(1)[2] = 0xFF445566;
  {
    DDSurfaceLock lock(&alias);  // follows the alias to the target
    ASSERT_TRUE(lock.Locked());
    EXPECT_EQ(lock.m_lpSD, &target);
    EXPECT_EQ(lock.m_lpPixels, target.lpDT->lpSystemSurface->bits.data());
    EXPECT_EQ(lock.Row<DWORD>(1)[2], 0xFF445566u);  // read back into the mirror
    lock.Row<DWORD>(0)[0] = 0xFF778899;
  }
  EXPECT_EQ(target.lpDT->lpSurface->Row<DWORD>(0)[0], 0xFF778899u);  // uploaded on unlock
}

TEST_F(Restore, VirtualBackBufferRedirectsAndCopiesBack) {
  struct Case {
    const char* name;
    bool windowed;
    int bpp;
    std::vector<DWORD> written, shown;
  };
  // Full-screen 16 bits: A1R5G5B5 texels become R5G6B5, green widened.
  std::vector<Case> cases = {
      {"32 bits", true, 32, {0xFF112233, 0x80445566}, {0xFF112233, 0xFF445566}},
      {"16 bits full screen", false, 16, {0x83E0, 0xFC00, 0x8421}, {0x07E0, 0xF800, 0x0841}},
      {"16 bits windowed", true, 16, {0x83E0, 0x7C00}, {0x83E0, 0xFC00}},
  };
  // At 32 bits alpha is forced to 0xFF. Full-screen 16 bits turns A1R5G5B5 into R5G6B5, so 0x8421,
  // (1, 1, 1), becomes 0x0841 with green 1 → 2. Windowed 16 bits keeps the format and sets the
  // alpha bit: 0x7C00 → 0xFC00.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(true, c.bpp, c.windowed);
    DisplayState& d = Display();
    // While the virtual back buffer is on, the back buffer resolves to VirBackBuffer.
    DDSetVirtualBackBuffer(true);
    EXPECT_EQ(DDResolveTarget(&d.BackBuffer), &d.VirBackBuffer);
    {
      DDSurfaceLock lock(&d.BackBuffer);
      ASSERT_TRUE(lock.Locked());
      EXPECT_EQ(lock.m_lpSD, &d.VirBackBuffer);
      for (std::size_t i = 0; i < c.written.size(); ++i) {
        if (c.bpp == 32) lock.Row<DWORD>(0)[i] = c.written[i];
        else lock.Row<WORD>(0)[i] = static_cast<WORD>(c.written[i]);
      }
    }
    const SoftSurface& back = *d.BackBuffer.lpDT->lpSurface;
    auto shown = [&](std::size_t i) -> DWORD { return c.bpp == 32 ? back.Row<DWORD>(0)[i] : back.Row<WORD>(0)[i]; };
    EXPECT_NE(shown(0), c.shown[0]);  // the real back buffer is untouched so far
    // Turning it off copies the virtual buffer into the real back buffer, converted as the cases
    // show, and leaves bCopying false and nAlphaOp at 2.
    DDSetVirtualBackBuffer(false);
    for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(shown(i), c.shown[i]) << i;
    EXPECT_FALSE(lpDTCon()->bCopying);
    EXPECT_EQ(lpDTCon()->nAlphaOp, 2);
    DDEnd();
  }
}

}  // namespace
