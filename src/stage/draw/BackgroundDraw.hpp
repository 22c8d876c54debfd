#pragma once
// The stage's background layers as drawn: each layer's picture (loaded when
// the scene starts, for layers without a solid fill) and its drift offsets,
// which run on from frame to frame while the layer scrolls by itself.
#include <memory>
#include <string>
#include <vector>

#include "render/Surface.hpp"

class cStageBackground;

class BackgroundLayers {
 public:
  BackgroundLayers() = default;
  ~BackgroundLayers();
  BackgroundLayers(const BackgroundLayers&) = delete;
  BackgroundLayers& operator=(const BackgroundLayers&) = delete;

  // Loads the picture of every layer whose solid fill is off; a picture that
  // does not load is reported and its layer shows nothing.
  void Load(const std::vector<cStageBackground>& layers);
  // The drift offsets of every layer back to 0 (a stage starts).
  void ResetDrifts();
  // One frame of drift for the layers that scroll by themselves.
  void Advance(const std::vector<cStageBackground>& layers);
  // The layers behind the map (front false) or in front of it, for a view
  // whose top-left is (camX, camY) in world dots.
  void Draw(DDSURFACEDATA* dst, const std::vector<cStageBackground>& layers, double camX, double camY,
            bool front) const;

  double DriftX(std::size_t layer) const { return layer < state_.size() ? state_[layer].driftX : 0.0; }
  double DriftY(std::size_t layer) const { return layer < state_.size() ? state_[layer].driftY : 0.0; }

 private:
  struct Layer {
    std::unique_ptr<DDSURFACEDATA> picture;  // null: solid fill, or the picture failed
    double driftX = 0.0, driftY = 0.0;
  };
  void Release();
  std::vector<Layer> state_;
};

// The file of a layer's picture: a plain name lies in "bmp\back\".
std::string BackgroundPictureFile(const std::string& name);
// The source offset of a tiled layer along one axis: the view position minus
// the 320-dot margin, plus the drift when the layer scrolls by itself, or
// times the layer's rate otherwise; then taken modulo the picture size.
int BackgroundOffset(double cam, double drift, double rate, bool autoScroll, int pictureSize);
