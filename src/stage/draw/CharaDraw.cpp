#include "stage/draw/CharaDraw.hpp"

#include "data/Database.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/CharaEffects.hpp"
#include "render/DisplayState.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "stage/draw/PictureSheet.hpp"
#include "stage/draw/StatusDraw.hpp"
#include "stage/play/Play.hpp"

namespace {
constexpr int kGaugeShrinkFrom = 60;
constexpr int kGainRow = 6, kLossRow = 8;
constexpr int kHpColumn = 0, kSpColumn = 64;

bool InLayer(const cChara& c, int layer) { return layer < 0 || c.rec.nZ == layer; }

// Whether a character's value counts as low by the status bar's item for it.
bool Low(int item, long long value, long long maximum) {
  const auto& items = System().statusItems;
  return item < static_cast<int>(items.size()) && IsLowValue(items[static_cast<std::size_t>(item)], value, maximum);
}

// The HP gauge 3 dots and the SP gauge 7 dots above the drawn cell, centred
// on it; the HP gauge carries the bar of the last change.
void DrawCharaGauges(DDSURFACEDATA* dst, const cChara& c, int x, int y, int size) {
  constexpr int kHpItem = 2, kSpItem = 3;
  const int gx = x + size / 2 - kGaugeWidth / 2;
  const int gy = y - 3;
  DrawGauge(dst, gx, gy, 2, kHpColumn, c.hp, c.rec.nMaxHp, Low(kHpItem, c.hp, c.rec.nMaxHp));
  if (c.rec.nMaxSp > 0) DrawGauge(dst, gx, y - 7, 2, kSpColumn, c.sp, c.rec.nMaxSp, Low(kSpItem, c.sp, c.rec.nMaxSp));
  const int change = GaugeChangeWidth(c.nGaugeChange, c.nGaugeFrames);
  const int value = GaugeWidth(c.hp, c.rec.nMaxHp);
  DDSURFACEDATA* acc = &AppSurfaces()[SD_ACCESSORY];
  if (change > 0)
    DDBlt(dst, gx + value - change, gy, change, 2, acc, kHpColumn, kGainRow, 1);
  else if (change < 0)
    DDBlt(dst, gx + value, gy, -change, 2, acc, kHpColumn, kLossRow, 1);
}
// The drawn cell through the character's running effect: the entry gives
// the kind, the interval (its second parameter) and two more parameters
// (its fourth and fifth); the run gives the value and the frame count.
void DrawThroughEffect(DDSURFACEDATA* dst, const cPlay& play, const cChara& c, const PictureCell& cell, int x, int y,
                       int size) {
  const auto& list = play.Database().charaEffects;
  const CharaEffect& e = list[static_cast<std::size_t>(c.effect.nNumber)];
  CharaEffectDraw d;
  d.lpDst = dst;
  d.x = x;
  d.y = y;
  d.lpSrc = cell.sheet;
  d.sx = cell.sx;
  d.sy = cell.sy;
  d.w = cell.w;
  d.h = cell.h;
  d.dMagnify = cell.w > 0 ? static_cast<double>(size) / cell.w : 1.0;
  d.nKind = e.nKind;
  d.nInterval = e.nParam[1];
  d.nParam1 = e.nParam[3];
  d.nParam2 = e.nParam[4];
  d.dValue = c.effect.value;
  d.nPhase = c.effect.nFrame;
  d.nFrame = c.effect.nFrame;
  d.lpPalette = &DisplayPalette();
  d.lpBlendTable = DDBlendTable().data();
  DrawCharaEffect(d);
}
}  // namespace

int GaugeChangeWidth(int change, int timer) {
  if (timer < kGaugeShrinkFrom) return 0;
  return change * (timer - kGaugeShrinkFrom) / kGaugeShrinkFrom;
}

void DrawChara(DDSURFACEDATA* dst, const cPlay& play, const cChara& c) {
  if (c.bRemoved) return;
  // A dying character shows only its death effect.
  if (c.bDying ? !c.effect.Running() : (!c.bPresent || !c.bVisible || c.rec.bTransparent)) return;
  const int size = c.nDrawSize;
  const PlayRect at = play.DrawnCell(c);
  const int x = static_cast<int>(at.left), y = static_cast<int>(at.top);
  const PictureCell cell = PictureAt(c.nPictureSource, c.nPicture, play.DrawnColumn(c), c.FacesRight());
  if (c.effect.Running() && cell.sheet) {
    DrawThroughEffect(dst, play, c, cell, x, y, size);
    if (c.bDying) return;
  } else if (const int pulse = c.rec.nColourAnim; pulse >= 1 && pulse <= 9 && ColourAnimation().bPulse) {
    // A pulsing character takes its entry of this frame's pulse table.
    const PulseColour& colour = DDPulseColour(pulse);
    DrawPictureEx(dst, cell, x, y, size, size, colour.dwDiffuse, colour.nColorOp);
  } else {
    DrawPicture(dst, cell, x, y, size, size);
  }
  if (c.rec.bMark) {
    const int n = c.rec.nMark;
    PictureCell mark{&AppSurfaces()[SD_MARK], n / 15 * 32, n % 15 * 32, 32, 32};
    DrawPicture(dst, mark, x, y, size, size);
  }
  if (c.nGaugeFrames > 0) DrawCharaGauges(dst, c, x, y, size);
}

void DrawHero(DDSURFACEDATA* dst, const cPlay& play, int layer) {
  if (const cChara* hero = play.Hero(); hero && InLayer(*hero, layer)) DrawChara(dst, play, *hero);
}

void DrawOtherCharas(DDSURFACEDATA* dst, const cPlay& play, int layer) {
  for (const auto& c : play.Charas())
    if (InLayer(*c, layer)) DrawChara(dst, play, *c);
}
