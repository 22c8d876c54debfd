/*
 * Turns a picture's source kind, number and cell into a rectangle on one sheet of the
 * application's surface table. Each source kind has its own layout. Inside turns any rectangle not
 * wholly within its sheet into the empty cell, which DrawPicture and DrawPictureEx ignore, so a
 * bad number draws nothing instead of reading outside the sheet. LoadStagePictures loads the sheet
 * entries this file and the other stage drawing code address.
 */
#include "stage/draw/PictureSheet.hpp"

#include <vector>

#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/SurfaceTable.hpp"

namespace {
// Pictures are numbered down a column of 15 first: block 17 is column 1, row 2, at source (32,
// 64).
constexpr int kRowsPerColumn = 15;

// A cell inside its sheet, or the empty cell when it lies outside.
PictureCell Inside(DDSURFACEDATA* sheet, int sx, int sy, int w, int h) {
  // A cell that only partly overlaps the sheet is rejected too, not clipped.
  if (!sheet || sx < 0 || sy < 0 || sx + w > sheet->nWidth || sy + h > sheet->nHeight) return {};
  return {sheet, sx, sy, w, h};
}
}  // namespace

bool LoadStagePictures() {
  std::vector<int> entries = {SD_BLOCK, SD_SHOT, SD_SHOT_MIRROR, SD_ITEM, SD_ITEM_MINI, SD_MARK,
                              SD_STATUSWINDOW, SD_ACCESSORY, SD_WORD};
  // Each character sheet is loaded with its mirrored copy, which sits at the same offset from
  // SD_CHARA_MIRROR.
  for (int i = 0; i < kCharaSheets; ++i) {
    entries.push_back(SD_CHARA + i);
    entries.push_back(SD_CHARA_MIRROR + i);
  }
  return DDLoadSurfaces(AppSurfaces().data(), entries.data(), static_cast<int>(entries.size()));
}

PictureCell PictureAt(int source, int n, int c, bool facingRight) {
  SurfaceTable& t = AppSurfaces();
  // Negative numbers give the empty cell before any division.
  if (n < 0 || c < 0) return {};
  switch (source) {
    case kSourceBlock:
      return Inside(&t[SD_BLOCK], n / kRowsPerColumn * 32, n % kRowsPerColumn * 32, 32, 32);
    case kSourceChara: {
      // n / 15 picks the sheet, n % 15 the row and c the column: n 20, c 3 gives sheet 1 at (96,
      // 160).
      int sheet = n / kRowsPerColumn;
      DDSURFACEDATA* sd = sheet < kCharaSheets ? &t[(facingRight ? SD_CHARA_MIRROR : SD_CHARA) + sheet] : nullptr;
      PictureCell cell = Inside(sd, c * 32, n % kRowsPerColumn * 32, 32, 32);
      // A position outside the sheets shows the first cell of the first sheet.
      if (!cell.sheet) cell = Inside(&t[SD_CHARA], 0, 0, 32, 32);
      return cell;
    }
    case kSourceItem:
      // Each item column is two 32-dot cells wide: n 16, c 1 gives (96, 32).
      return Inside(&t[SD_ITEM], n / kRowsPerColumn * 64 + c * 32, n % kRowsPerColumn * 32, 32, 32);
    case kSourceShot: {
      // Frame c of the two 16 x 16 frames of shot picture n.
      constexpr int kShotRows = 30;
      // Shot columns hold 30 rows of 16 dots, with each picture's two frames side by side: n 31, c
      // 1 gives (48, 16). c is taken modulo 2.
      return Inside(&t[facingRight ? SD_SHOT_MIRROR : SD_SHOT], (c % 2 + 2 * (n / kShotRows)) * 16,
                    n % kShotRows * 16, 16, 16);
    }
    default:
      return {};
  }
}

void DrawPicture(DDSURFACEDATA* dst, const PictureCell& cell, int x, int y, int w, int h) {
  if (!cell.sheet) return;
  // At the cell's own size a plain keyed copy is used; any other size stretches.
  if (w == cell.w && h == cell.h)
    DDBlt(dst, x, y, w, h, cell.sheet, cell.sx, cell.sy, 1);
  else
    DDBltStretch(dst, x, y, w, h, cell.sheet, cell.sx, cell.sy, cell.w, cell.h, 1);
}

void DrawPictureEx(DDSURFACEDATA* dst, const PictureCell& cell, int x, int y, int w, int h, DWORD diffuse, int colorOp) {
  if (cell.sheet) DDBltStretchEx(dst, x, y, w, h, cell.sheet, cell.sx, cell.sy, cell.w, cell.h, 1, diffuse, colorOp);
}
