/*
 * The stage's background layers are loaded, moved and drawn on a 640 by 480 screen. Load gives
 * each layer a slot at the same index, holding a surface only when the layer is a loaded picture;
 * Advance moves the drift of auto-scrolling layers once per call; Draw fills or tiles the layers
 * of either the back or the front group from the camera and the drift. The layer vector given to
 * Advance and Draw is matched to the slots by index, with bounds checked. Surfaces are freed by
 * Release, which Load and the destructor call.
 */
#include "stage/draw/BackgroundDraw.hpp"

#include <cmath>

#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/NamedColour.hpp"
#include "stage/StageRecords.hpp"

namespace {
constexpr int kScreenW = 640, kScreenH = 480;
// Subtracted from the camera before the offset is taken.
constexpr int kMargin = 320;
// Colour filled when no back layer is on.
constexpr DWORD kNoLayerColour = 16;

// Moves a drift by one step and wraps it into [0, size).
double Wrap(double v, int size) {
  // Example: -5 with a size of 100 gives 95.
  if (size <= 0) return 0.0;
  v = std::fmod(v, static_cast<double>(size));
  return v < 0 ? v + size : v;
}

void Tile(DDSURFACEDATA* dst, DDSURFACEDATA* pic, int ox, int oy) {
  const int pw = pic->nWidth, ph = pic->nHeight;
  // Starting at minus the offset lets the first tile hang off the left or top; with ox 30 and
  // width 100, tiles start at -30, 70, ... 570, covering all 640 columns.
  for (int y = -oy; y < kScreenH; y += ph)
    for (int x = -ox; x < kScreenW; x += pw) DDBlt(dst, x, y, pw, ph, pic, 0, 0, 1);
}
}  // namespace

std::string BackgroundPictureFile(const std::string& name) {
  // A name holding a separator is used as given; a bare name is looked up under bmp\back.
  if (LastPathSeparator(name) != std::string::npos) return name;
  return "bmp\\back\\" + name;
}

int BackgroundOffset(double cam, double drift, double rate, bool autoScroll, int pictureSize) {
  if (pictureSize <= 0) return 0;
  // Example without auto scroll: camera 500, rate 0.5, size 64 gives round(180) * 0.5 = 90 and 90
  // % 64 = 26. With auto scroll the camera moves one to one and the drift adds on; rate is not
  // applied. A negative result is brought into range: -320 % 100 = -20 becomes 80.
  double o = autoScroll ? cam + drift - kMargin : std::round(cam - kMargin) * rate;
  long long v = static_cast<long long>(std::floor(o)) % pictureSize;
  return static_cast<int>(v < 0 ? v + pictureSize : v);
}

BackgroundLayers::~BackgroundLayers() { Release(); }

void BackgroundLayers::Release() {
  for (Layer& l : state_)
    if (l.picture) DDReleaseSurface(l.picture.get());
  state_.clear();
}

void BackgroundLayers::Load(const std::vector<cStageBackground>& layers) {
  // Frees the previous stage's surfaces; the resize keeps slot indexes matching layer indexes even
  // for layers that get no picture.
  Release();
  state_.resize(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const cStageBackground& bg = layers[i];
    // Fills and layers without a picture keep an empty slot; a failed load is logged and also
    // leaves it empty, so Draw skips it.
    if (bg.bSolidFill || bg.sPicture.empty()) continue;
    auto sd = std::make_unique<DDSURFACEDATA>();
    std::string file = BackgroundPictureFile(bg.sPicture);
    if (DDCreateSurfaceFromFile(sd.get(), file, 1, Display().nBpp, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_RT, nullptr,
                                1, 0, 0) != 0) {
      LogReport("背景 %s 読み込み失敗！", SjisToUtf8(file).c_str());
      continue;
    }
    state_[i].picture = std::move(sd);
  }
}

void BackgroundLayers::ResetDrifts() {
  for (Layer& l : state_) l.driftX = l.driftY = 0.0;
}

void BackgroundLayers::Advance(const std::vector<cStageBackground>& layers) {
  for (std::size_t i = 0; i < layers.size() && i < state_.size(); ++i) {
    Layer& l = state_[i];
    if (!l.picture) continue;
    // The drift falls by the rate each call and wraps to the picture size: drift 0, rate 2, width
    // 64 gives 62.
    if (layers[i].bAutoScrollX) l.driftX = Wrap(l.driftX - layers[i].dRateX, l.picture->nWidth);
    if (layers[i].bAutoScrollY) l.driftY = Wrap(l.driftY - layers[i].dRateY, l.picture->nHeight);
  }
}

void BackgroundLayers::Draw(DDSURFACEDATA* dst, const std::vector<cStageBackground>& layers, double camX,
                            double camY, bool front) const {
  bool any = false;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const cStageBackground& bg = layers[i];
    // Any nonzero bFront counts as front.
    if (!bg.bLayerOn || (bg.bFront != 0) != front) continue;
    any = true;
    if (bg.bSolidFill) {
      DDFillRectColour(dst, 0, 0, kScreenW, kScreenH, static_cast<DWORD>(bg.nFillColour));
      continue;
    }
    DDSURFACEDATA* pic = i < state_.size() ? state_[i].picture.get() : nullptr;
    if (!pic || pic->nWidth <= 0 || pic->nHeight <= 0) continue;
    Tile(dst, pic, BackgroundOffset(camX, state_[i].driftX, bg.dRateX, bg.bAutoScrollX, pic->nWidth),
         BackgroundOffset(camY, state_[i].driftY, bg.dRateY, bg.bAutoScrollY, pic->nHeight));
  }
  // A layer that is on but has no loaded picture still counts, so this fill happens only in the
  // back pass when no back layer is on.
  if (!any && !front) DDFillRectColour(dst, 0, 0, kScreenW, kScreenH, kNoLayerColour);
}
