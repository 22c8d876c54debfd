/*
 * Builds the descriptor table of the program's bitmaps and keeps the table of surface records.
 * Each entry is filled from a file name turned into Shift JIS, a colour-key flag and an optional
 * mirror width; every entry not named here stays optional with an empty name. SetSurfaceFile
 * changes one entry's file, and an empty name restores the one built in.
 */
#include "render/SurfaceTable.hpp"

#include <string>

#include "core/Text.hpp"

namespace {

DDSURFACEINFO Picture(const std::string& utf8Name, int colorKey, int mirrorWidth = 0) {
  DDSURFACEINFO info;
  info.szFileName = Utf8ToSjis(utf8Name);
  info.nColorKey = colorKey;
  info.nDDMemoryType = DDMEMORYTYPE_VIDEO;
  info.nDTMemoryType = DTMEMORYTYPE_VIDEO_RT;  // a file texture in the managed pool
  info.nMirrorWidth = mirrorWidth;
  return info;
}

SurfaceInfoTable BuildInfo() {
  SurfaceInfoTable t{};
  // Every entry starts optional, so a free slot left unnamed does not make creation fail.
  for (DDSURFACEINFO& info : t) info.bOptional = 1;  // free entries
  t[SD_PALETTE] = Picture("bmp\\plt\\Palette.bmp", 0);
  t[SD_DEBUG] = Picture("bmp\\Debug.bmp", 1);
  t[SD_BLOCK] = Picture("bmp\\Block.bmp", 1);
  for (int i = 0; i < kCharaSheets; ++i) {
    std::string name = "bmp\\Character" + std::to_string(i + 1) + ".bmp";
    t[SD_CHARA + i] = Picture(name, 1);
    // Each sheet is listed twice from the same file, the second entry with mirror width 32.
    t[SD_CHARA_MIRROR + i] = Picture(name, 1, 32);
  }
  t[SD_SHOT] = Picture("bmp\\Shot.bmp", 1);
  t[SD_SHOT_MIRROR] = Picture("bmp\\Shot.bmp", 1, 16);
  t[SD_ITEM] = Picture("bmp\\Item.bmp", 1);
  t[SD_ITEM_MINI] = Picture("bmp\\Item_Mini.bmp", 1);
  t[SD_MARK] = Picture("bmp\\Mark.bmp", 1);
  t[SD_WINDOW] = Picture("bmp\\Window.bmp", 1);
  t[SD_STATUSWINDOW] = Picture("bmp\\StatusWindow.bmp", 1);
  t[SD_TITLE] = Picture("bmp\\Title.bmp", 0);
  t[SD_GAMEMODE] = Picture("bmp\\GameMode.bmp", 1);
  t[SD_ACCESSORY] = Picture("bmp\\Accessory.bmp", 1);
  t[SD_SYMBOL] = Picture("bmp\\Symbol.bmp", 1);
  t[SD_WORD] = Picture("bmp\\Word.bmp", 1);
  t[SD_WORLDMAPCHIP] = Picture("bmp\\WorldMapChip.bmp", 1);
  t[SD_WORLDEVENT] = Picture("bmp\\WorldEvent.bmp", 1);
  t[SD_WORLDBACK] = Picture("bmp\\WorldBack.bmp", 0);
  for (int i = 0; i < kBackPictures; ++i)
    t[SD_BACK + i] = Picture("bmp\\back\\背景その" + std::to_string(i + 1) + ".bmp", 1);
  return t;
}

SurfaceInfoTable& MutableInfo() {
  // The table is built on first use and kept, so changes made by SetSurfaceFile persist.
  static SurfaceInfoTable info = BuildInfo();
  return info;
}

}  // namespace

SurfaceTable& AppSurfaces() {
  // Never destroyed: the display may release records during exit.
  static SurfaceTable* table = new SurfaceTable;
  return *table;
}

const SurfaceInfoTable& AppSurfaceInfo() { return MutableInfo(); }

void SetSurfaceFile(int entry, const std::string& sjisName) {
  // An entry outside 0 to SD_COUNT - 1 is ignored.
  if (entry < 0 || entry >= SD_COUNT) return;
  // A second, unchanging copy holds the built-in names, so an empty name can restore the entry's
  // file even after it was replaced.
  static const SurfaceInfoTable standard = BuildInfo();
  const std::size_t i = static_cast<std::size_t>(entry);
  MutableInfo()[i].szFileName = sjisName.empty() ? standard[i].szFileName : sjisName;
}
