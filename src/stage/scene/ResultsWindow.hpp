#pragma once
// The results window of a cleared stage: one row per result category the
// play records (its label, then its value), and under the window a marker
// for every category whose value reached a ranking place.
#include <string>
#include <vector>

#include "render/Surface.hpp"
#include "stage/scene/StageRanking.hpp"

struct SystemData;

struct ResultRow {
  int category = 0;
  std::string label;  // Shift_JIS
  std::string value;  // the clear time as "MM:SS.hh", the others in decimal
};

struct ResultsLayout {
  std::vector<ResultRow> rows;
  int width = 0;        // pixels
  int valueColumn = 0;  // pixels from the left edge
  int markers = 0;      // categories that reached a place
};

// The rows in category order (labels 5 to 9 of the project) and the window's
// measures: 16 x (longest label + widest value + 3) wide, the value at least
// 8 characters wide when the clear time shows, each value after the longest
// label.
ResultsLayout LayOutResults(const SystemData& sys, const RankingReach& reach);

// Draws the window with its top-left at (x, y): nothing when no category shows.
void DrawResultsWindow(DDSURFACEDATA* back, int x, int y, const ResultsLayout& layout);
