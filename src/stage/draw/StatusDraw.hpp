#pragma once
// The overlays of stage play that are not part of the world: the status bar
// at the top, the remaining time, the notice line and the banners.
#include <string>

#include "render/Surface.hpp"

struct StatusItemDef;
struct SystemData;

// What the status bar shows.
struct StatusValues {
  long long totalScore = 0;
  long long score = 0;
  int hp = 0, maxHp = 0;
  int sp = 0, maxSp = 0;
  int lives = 0;  // kEndlessLives: shown as "-"
};

constexpr int kGaugeWidth = 50;

// The width in dots of a gauge bar for value of maximum (0 when the maximum
// is not above 0), held to 0..50.
int GaugeWidth(long long value, long long maximum);
// Whether value counts as low for the status item: at or below its threshold,
// taken as a percentage of the maximum when the item says so (a maximum of 0
// makes every value 0 percent).
bool IsLowValue(const StatusItemDef& item, long long value, long long maximum);
// A 50-dot gauge from the accessory sheet: the empty bar, then the value bar
// (in the low row when low), both `h` dots high. column: 0 HP, 64 SP.
void DrawGauge(DDSURFACEDATA* dst, int x, int y, int h, int column, long long value, long long maximum, bool low);

// The status bar strip with the items the project shows, spaced evenly.
void DrawStatusBar(DDSURFACEDATA* dst, const SystemData& sys, const StatusValues& v);
// Three 32 x 32 digits at (272, 24).
void DrawRemainingTime(DDSURFACEDATA* dst, int remaining);
// A Shift_JIS line at y = 456 starting at x = 320 - 8 x its length in bytes.
void DrawNoticeLine(DDSURFACEDATA* dst, const std::string& text);

enum class Banner { Start, Second, Replay, Clear, GameOver };
// A banner from the word sheet; the start banner is followed by the stage
// number. The clear banner is drawn semi-transparent with `transparency`
// (0 opaque).
void DrawBanner(DDSURFACEDATA* dst, Banner banner, int stageNumber = 0, int transparency = 0);
