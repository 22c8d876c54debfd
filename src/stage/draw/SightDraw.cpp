#include "stage/draw/SightDraw.hpp"

#include <algorithm>
#include <cmath>

#include "render/Blit.hpp"
#include "render/NamedColour.hpp"
#include "stage/play/Play.hpp"

namespace {
constexpr int kScreenW = 640, kScreenH = 480;
constexpr DWORD kCoverColour = 16;
constexpr int kSightUnit = 16;  // dots per step of the sight field

void Cover(DDSURFACEDATA* dst, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kScreenW);
  y1 = std::min(y1, kScreenH);
  if (x0 < x1 && y0 < y1) DDFillRectColour(dst, x0, y0, x1 - x0, y1 - y0, kCoverColour);
}

// Half the width of screen row j of a circle of radius r about row cy: the
// dots [cx - half, cx + half) of the row lie in the hole, those whose centres
// are at most r from the circle's centre (cx, cy), a corner between dots.
int CircleHalfWidth(int r, int j, int cy) {
  const long long dy = 2LL * j + 1 - 2LL * cy;
  const long long room = 4LL * r * r - dy * dy;
  if (room < 0) return 0;
  long long m = static_cast<long long>(std::sqrt(static_cast<double>(room)));
  while (m * m > room) --m;
  while ((m + 1) * (m + 1) <= room) ++m;
  return static_cast<int>((m + 1) / 2);
}

struct SightHole {
  int cx = 0, cy = 0;  // the hole's centre on the screen
  int r = 0;           // its radius in dots; 0: no hole
  bool square = false;
};

// The hole of the hero's sight on the screen; false when the sight covers
// nothing (no hero, or a mode other than 1 to 4).
bool HeroSightHole(const cPlay& play, SightHole& hole) {
  const cChara* hero = play.Hero();
  if (!hero) return false;
  const int mode = hero->rec.nSightMode;
  if (mode < 1 || mode > 4) return false;
  const int r = std::max(0, static_cast<int>(hero->rec.nSight)) * kSightUnit;
  const int W = kScreenW * 2 + 2 * r, H = kScreenH * 2 + 2 * r;
  const int w = hero->nDrawSize, h = hero->nDrawSize;
  const PlayRect at = play.DrawnCell(*hero);
  const int x = static_cast<int>(at.left), y = static_cast<int>(at.top);
  int wx = W / 2 - w / 2 - x, wy = H / 2 - h / 2 - y;
  if (mode == 2 || mode == 4) wx += (hero->FacesRight() ? 1 : -1) * (w / 2 - r);
  wx = std::clamp(wx, 0, W - kScreenW);
  wy = std::clamp(wy, 0, H - kScreenH);
  hole.cx = W / 2 - wx;
  hole.cy = H / 2 - wy;
  hole.r = r;
  hole.square = mode >= 3;
  return true;
}
}  // namespace

void DrawSight(DDSURFACEDATA* dst, const cPlay& play) {
  SightHole hole;
  if (!HeroSightHole(play, hole)) return;
  const int top = hole.cy - hole.r, bottom = hole.cy + hole.r;
  Cover(dst, 0, 0, kScreenW, top);
  Cover(dst, 0, bottom, kScreenW, kScreenH);
  if (hole.r == 0) return;
  if (hole.square) {
    Cover(dst, 0, top, hole.cx - hole.r, bottom);
    Cover(dst, hole.cx + hole.r, top, kScreenW, bottom);
    return;
  }
  for (int j = std::max(top, 0); j < std::min(bottom, kScreenH); ++j) {
    const int half = CircleHalfWidth(hole.r, j, hole.cy);
    Cover(dst, 0, j, hole.cx - half, j + 1);
    Cover(dst, hole.cx + half, j, kScreenW, j + 1);
  }
}
