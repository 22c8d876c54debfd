/*
 * Draws the stage overlays that sit outside the world, from the status window, accessory, small
 * item and word sheets. DrawStatusBar works in two passes: it first measures each shown item
 * (label, HP or SP gauge, number) through Shown::Width, then splits the leftover width of a
 * 638-dot strip into equal gaps and draws each item in the same steps it measured. The two passes
 * must stay in step, or items drift out of their gaps. GaugeWidth and IsLowValue feed DrawGauge
 * for the HP and SP items. The timer, notice line and banners draw at fixed screen places, and the
 * banners take their source cells from BannerCell.
 */
#include "stage/draw/StatusDraw.hpp"

#include <algorithm>
#include <vector>

#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "stage/play/Play.hpp"

namespace {
// Height of the strip copied from the status window sheet at the top of the screen.
constexpr int kBarHeight = 20;
constexpr int kIconSize = 16;
constexpr int kSpacing = 4;  // between an item's parts
constexpr int kDigit = 32;
constexpr int kDigitRow = 128;  // the row of 32 x 32 digits on the word sheet
// The values double as indexes into sys.statusItems, so definition i describes item i.
enum StatusItem { kTotalScore = 0, kScore = 1, kHp = 2, kSp = 3, kLives = 4, kStatusItems = 5 };

// One shown item of the bar, measured.
struct Shown {
  int index = 0;
  int labelWidth = 0;
  std::string number;
  int numberWidth = 0;
  // The sum must follow the drawing pass step by step. For example, an HP item with an icon and a
  // 24-dot number is 16 + 24 + (50 + 4) + 4 = 98 dots.
  int Width() const {
    int w = labelWidth + numberWidth;
    if (index == kHp || index == kSp) w += kGaugeWidth + kSpacing;
    if (labelWidth > 0) w += kSpacing;
    return w;
  }
};

// Any index past kSp falls to the lives case, where kEndlessLives shows as "-".
std::string NumberText(int index, const StatusValues& v) {
  switch (index) {
    case kTotalScore: return std::to_string(v.totalScore);
    case kScore: return std::to_string(v.score);
    case kHp: return std::to_string(v.hp);
    case kSp: return std::to_string(v.sp);
    default: return v.lives == kEndlessLives ? "-" : std::to_string(v.lives);
  }
}

struct Banners {
  int sx, sy, w, x, y;
};
// Each cell is a source corner (sx, sy) on the word sheet, a width, and a screen place, and every
// cell is 32 dots high. GameOver takes the default cell, and the clear banner sits higher, at y =
// 192.
Banners BannerCell(Banner b) {
  switch (b) {
    case Banner::Start: return {0, 0, 128, 256, 224};
    case Banner::Second: return {160, 0, 80, 280, 224};
    case Banner::Replay: return {0, 32, 128, 256, 224};
    case Banner::Clear: return {0, 64, 128, 256, 192};
    default: return {0, 96, 144, 248, 224};
  }
}
}  // namespace

// Multiplying before dividing keeps the fraction: value 30 of 120 gives 30 * 50 / 120 = 12 dots.
// The clamp holds negative or over-maximum values to 0..50.
int GaugeWidth(long long value, long long maximum) {
  if (maximum <= 0) return 0;
  return static_cast<int>(std::clamp<long long>(value * kGaugeWidth / maximum, 0, kGaugeWidth));
}

// With the percentage flag, value 25 of 200 measures 25 * 100 / 200 = 12, which is low for a
// threshold of 20. Without the flag, 25 is compared to 20 directly and is not low.
bool IsLowValue(const StatusItemDef& item, long long value, long long maximum) {
  long long measured = value;
  if (item.bThresholdPercent != 0) measured = maximum > 0 ? value * 100 / maximum : 0;
  return measured <= item.nLowThreshold;
}

// Each source row is 2 dots high and is stretched to `h`. The empty bar always covers the full
// width, and the value bar is laid over it from the left.
void DrawGauge(DDSURFACEDATA* dst, int x, int y, int h, int column, long long value, long long maximum, bool low) {
  DDSURFACEDATA* acc = &AppSurfaces()[SD_ACCESSORY];
  constexpr int kEmptyRow = 0, kValueRow = 2, kLowRow = 4;
  DDBltStretch(dst, x, y, kGaugeWidth, h, acc, column, kEmptyRow, kGaugeWidth, 2, 1);
  int w = GaugeWidth(value, maximum);
  if (w > 0) DDBltStretch(dst, x, y, w, h, acc, column, low ? kLowRow : kValueRow, w, 2, 1);
}

void DrawStatusBar(DDSURFACEDATA* dst, const SystemData& sys, const StatusValues& v) {
  DDBlt(dst, 0, 0, 640, kBarHeight, &AppSurfaces()[SD_STATUSWINDOW], 0, 0, 0);
  Font& font = SmallFont();
  std::vector<Shown> shown;
  int total = 0;
  // Only the first five definitions count, and a shorter list shows fewer items.
  for (int i = 0; i < kStatusItems && i < static_cast<int>(sys.statusItems.size()); ++i) {
    const StatusItemDef& def = sys.statusItems[i];
    if (def.bShown == 0) continue;
    Shown s;
    s.index = i;
    // An icon wins over a caption. With neither, the label width is 0 and no spacing is added
    // after it.
    s.labelWidth = def.bIcon != 0 ? kIconSize : (def.caption.empty() ? 0 : font.Measure(def.caption).cx);
    s.number = NumberText(i, v);
    s.numberWidth = font.Measure(s.number).cx;
    total += s.Width();
    shown.push_back(std::move(s));
  }
  // With no item shown, only the bare strip is drawn.
  if (shown.empty()) return;
  // There is one gap before each item and one after the last. Three items totalling 300 dots give
  // (638 - 300) / 4 = 84, so the first item starts at x = 85.
  const int gap = (638 - total) / static_cast<int>(shown.size() + 1);
  int x = 1 + gap;
  for (const Shown& s : shown) {
    const StatusItemDef& def = sys.statusItems[s.index];
    int cx = x;
    if (def.bIcon != 0) {
      // Icon n of the 16-column sheet of small item pictures.
      int n = std::max(0, def.nIcon);
      // Icon 20, for example, is read from column 4, row 1, that is (64, 16). A negative icon
      // number is held to 0.
      DDBlt(dst, cx, 2, kIconSize, kIconSize, &AppSurfaces()[SD_ITEM_MINI], n % 16 * kIconSize, n / 16 * kIconSize, 1);
    } else if (!def.caption.empty()) {
      font.DrawText(dst, cx, 4, def.caption);
    }
    // The cursor advances in the same steps that Width counted.
    if (s.labelWidth > 0) cx += s.labelWidth + kSpacing;
    if (s.index == kHp || s.index == kSp) {
      long long value = s.index == kHp ? v.hp : v.sp, maximum = s.index == kHp ? v.maxHp : v.maxSp;
      // The HP gauge reads source column 0 and the SP gauge column 64, drawn 6 dots high at y = 7.
      DrawGauge(dst, cx, 7, 6, s.index == kHp ? 0 : 64, value, maximum, IsLowValue(def, value, maximum));
      cx += kGaugeWidth + kSpacing;
    }
    font.DrawText(dst, cx, 4, s.number);
    // The next item starts after this item's measured width and one gap.
    x += s.Width() + gap;
  }
}

void DrawRemainingTime(DDSURFACEDATA* dst, int remaining) {
  // The value is held to 0..999 so it fits three digits; 1234 shows as 999.
  DDDrawNumber(dst, 272, 24, kDigit, kDigit, &AppSurfaces()[SD_WORD], 0, kDigitRow, 1,
               static_cast<DWORD>(std::clamp(remaining, 0, 999)), 3, 0);
}

void DrawNoticeLine(DDSURFACEDATA* dst, const std::string& text) {
  if (text.empty()) return;
  // The start moves 8 dots left per byte, so a 10-byte line starts at x = 240.
  SmallFont().DrawText(dst, 320 - 8 * static_cast<int>(text.size()), 456, text);
}

void DrawBanner(DDSURFACEDATA* dst, Banner banner, int stageNumber, int transparency) {
  DDSURFACEDATA* word = &AppSurfaces()[SD_WORD];
  const Banners b = BannerCell(banner);
  // Only the clear banner with a transparency above 0 is blended. Every other case is a plain
  // copy.
  if (banner == Banner::Clear && transparency > 0)
    DDBltAlpha(dst, b.x, b.y, b.w, 32, word, b.sx, b.sy, 1, DDBlendTable().data(), transparency);
  else
    DDBlt(dst, b.x, b.y, b.w, 32, word, b.sx, b.sy, 1);
  // The start banner ends at 256 + 128 = 384, so the single digit lands right after it. A negative
  // stage number shows as 0.
  if (banner == Banner::Start)
    DDDrawNumber(dst, 384, 224, kDigit, kDigit, word, 0, kDigitRow, 1, static_cast<DWORD>(std::max(0, stageNumber)),
                 1, 0);
}
