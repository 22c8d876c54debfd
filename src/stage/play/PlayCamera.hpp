#pragma once
// One view camera (one per axis): the view's left (top) edge in world dots,
// held inside the stage's scroll limits, following the hero or scrolling by
// itself.
constexpr int kMapMarginBlocks = 10;
constexpr int kMapMarginDots = kMapMarginBlocks * 32;

struct PlayCamera {
  double pos = 0.0;
  bool bClamped = false;
  int nScreen = 640;     // 640 (X) or 480 (Y)
  double dMin = 0.0;     // the view covers [min, max)
  double dMax = 0.0;
  double dMapEnd = 0.0;  // (map size + 10) x 32
  double dWorldBound = 0.0;
  int nCells = 0;        // map size + 20
  int nPitch = 0;        // X camera only: the map's row pitch
  bool bAuto = false;
  int nAutoSpeed = 0;    // tenths of a dot per frame
  double dStep = 0.0;    // dots per sub-step

  // mapSize in blocks; limitOn/limitBlock: near and far side switches and blocks.
  void Setup(int screen, int mapSize, bool autoOn, int speed, int subSteps, const bool limitOn[2],
             const int limitBlock[2], double worldBound);
  // Holds the position inside the limits; bClamped tells whether it moved.
  void Clamp();
  // One sub-step of auto-scroll.
  void Advance();
  // Follows a body at lead (its left or top) of the given size.
  void Follow(double lead, int size);
  void ChangeAutoScroll(bool on, int speed, int subSteps);
  // The auto-scroll step, 0 while the camera is held at one of its limits.
  double SyncStep() const { return bClamped ? 0.0 : dStep; }
};
