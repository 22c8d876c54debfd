/*
 * Builds and draws the results window of a cleared stage. LayOutResults turns a ranking reach into
 * labelled rows and pixel measures. DrawResultsWindow renders that layout, with one marker cell
 * per reached place beneath the frame.
 */
#include "stage/scene/ResultsWindow.hpp"

#include <algorithm>

#include "core/Text.hpp"
#include "data/Ranking.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/SurfaceTable.hpp"

namespace {
constexpr int kResultsRow = 16;
constexpr int kFirstResultLabel = 5;
constexpr int kClearTimeWidth = 8;  // "MM:SS.hh"
constexpr int kMarkerX = 80, kMarkerY = 0;  // the marker's cell in the accessory picture
}  // namespace

ResultsLayout LayOutResults(const SystemData& sys, const RankingReach& reach) {
  ResultsLayout layout;
  int longest = 0, widest = 0;
  for (int c = 0; c < kRankingCategories; ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    // Markers are counted before the shown check, so a place counts whether or not its row shows.
    if (reach.places[i] >= 0) ++layout.markers;
    if (!reach.shown[i]) continue;
    ResultRow row{c, sys.Label(kFirstResultLabel + c),
                  c == kClearTimeCategory ? FormatClearTime(reach.values[i]) : std::to_string(reach.values[i])};
    longest = std::max(longest, LabelLength(row.label));
    widest = std::max(widest, static_cast<int>(row.value.size()));
    if (c == kClearTimeCategory) widest = std::max(widest, kClearTimeWidth);
    layout.rows.push_back(std::move(row));
  }
  // With the longest label at 6 and the widest value at 8, the window is 16 x 17 = 272 pixels wide
  // and the values start at 16 x 8 = 128.
  layout.width = kResultsRow * (longest + widest + 3);
  layout.valueColumn = kResultsRow * (longest + 2);
  return layout;
}

void DrawResultsWindow(DDSURFACEDATA* back, int x, int y, const ResultsLayout& layout) {
  if (layout.rows.empty()) return;
  Font& font = MenuFont();
  const int height = kResultsRow * static_cast<int>(layout.rows.size());
  font.DrawWindowFrame(back, x, y, layout.width, height);
  int ry = y;
  for (const ResultRow& row : layout.rows) {
    font.DrawText(back, x + kResultsRow, ry, row.label);
    font.DrawText(back, x + layout.valueColumn, ry, row.value);
    ry += kResultsRow;
  }
  // The markers line up from the window's left edge, 16 pixels apart, directly below the frame,
  // all from the same accessory cell.
  for (int m = 0; m < layout.markers; ++m)
    DDBlt(back, x + kResultsRow * m, y + height, kResultsRow, kResultsRow, &AppSurfaces()[SD_ACCESSORY], kMarkerX,
          kMarkerY, 1);
}
