#pragma once
// The application's surface table: 71 records that DDInit is given, with the
// descriptors that say how DDLoadSurfaces makes each one. Entry 0 is the
// palette picture, from which the palette and the transparent colour come.
#include <array>
#include <string>

#include "render/Surface.hpp"

enum SurfaceSlot {
  SD_PALETTE = 0,
  SD_DEBUG = 1,
  SD_BLOCK = 2,
  SD_CHARA = 3,          // Character1 .. Character8: 3 .. 10
  SD_CHARA_MIRROR = 11,  // the same sheets with every 32-dot frame flipped: 11 .. 18
  SD_SHOT = 19,
  SD_SHOT_MIRROR = 20,   // every 16-dot frame flipped
  SD_ITEM = 21,
  SD_ITEM_MINI = 22,
  SD_MARK = 23,
  SD_WINDOW = 24,
  SD_STATUSWINDOW = 25,
  SD_TITLE = 26,
  SD_GAMEMODE = 27,
  SD_ACCESSORY = 28,
  SD_SYMBOL = 29,
  SD_WORD = 30,
  SD_WORLDMAPCHIP = 31,
  SD_WORLDEVENT = 32,
  SD_WORLDBACK = 33,
  SD_BACK = 34,          // 背景その1 .. 背景その8: 34 .. 41
  SD_FIRST_FREE = 42,    // 42 .. 70 are free for the drawing code
  SD_COUNT = 71,
};

constexpr int kCharaSheets = 8;
constexpr int kBackPictures = 8;

using SurfaceTable = std::array<DDSURFACEDATA, SD_COUNT>;
using SurfaceInfoTable = std::array<DDSURFACEINFO, SD_COUNT>;

// The program's table and its descriptors (file names in Shift_JIS).
SurfaceTable& AppSurfaces();
const SurfaceInfoTable& AppSurfaceInfo();
// Points an entry at another picture file (Shift_JIS), read the next time the
// entry is loaded; an empty name gives the entry its standard file again.
void SetSurfaceFile(int entry, const std::string& sjisName);
