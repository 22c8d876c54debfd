/*
 * Draws a character sprite with one of the numbered effects. DrawCharaEffect rejects empty draws
 * and builds a Handler for the single call; Handler::Draw maps the kind to a routine from
 * Blit.hpp, working from a drawn size that includes the magnification. Magnified sprites, and some
 * effects, are first stretched into scratch record 0; effects whose result must be read back are
 * drawn into scratch record 1 and then copied onto the destination, so within one draw record 0
 * holds the source and record 1 the result. EffectScratch creates the three scratch records on
 * first use; ReleaseEffectScratch releases them.
 */
#include "render/CharaEffects.hpp"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "render/Blit.hpp"
#include "render/Display.hpp"

namespace {

// Allocated once and never deleted, so no destructor runs on these records at exit; their surfaces
// are released only through ReleaseEffectScratch.
std::array<DDSURFACEDATA, 3>& Scratch() {
  static auto* records = new std::array<DDSURFACEDATA, 3>;
  return *records;
}

// What an effect reads: a source rectangle at the drawn size.
struct Sprite {
  DDSURFACEDATA* src;
  int sx, sy;
};

class Handler {
 public:
  // Magnification counts only above 1.0; smaller factors draw at sprite size. W_ and H_ are
  // truncated (w 25 at 1.5 gives 37), and value_ is dValue truncated for the routines that take an
  // integer.
  explicit Handler(const CharaEffectDraw& e)
      : e_(e),
        d3d_(lpDTCon() != nullptr),
        magnified_(e.dMagnify > 1.0),
        m_(magnified_ ? e.dMagnify : 1.0),
        W_(magnified_ ? static_cast<int>(e.w * m_) : e.w),
        H_(magnified_ ? static_cast<int>(e.h * m_) : e.h),
        value_(static_cast<int>(e.dValue)) {}

  int Draw() {
    switch (e_.nKind) {
      case kEffectNone: return Plain();
      case kEffectBurst: return Burst();
      case kEffectSplitRows: return Split(false);
      case kEffectSplitColumns: return Split(true);
      case kEffectWaveRows: return Wave(false);
      case kEffectWaveColumns: return Wave(true);
      case kEffectBlink: return OnInterval() ? Plain() : 0;
      // RotateA takes the square-scratch path only under DirectDraw with magnification; otherwise
      // it draws like RotateB.
      case kEffectRotateA: return !d3d_ && magnified_ ? RotateMagnified() : Rotate();
      case kEffectRotateB: return Rotate();
      case kEffectFlip:
        // Without a back record the front source serves both sides; the step is value_ and the
        // axis 0.
        return DDBltFlip(e_.lpDst, e_.x, e_.y, W_, H_, e_.lpSrc, e_.sx, e_.sy, e_.lpBack ? e_.lpBack : e_.lpSrc,
                         e_.bsx, e_.bsy, e_.w, e_.h, 1, value_, 0);
      case kEffectCircle: return Circle();
      case kEffectZoom: return Zoom();
      case kEffectLens: return Lens();
      case kEffectColorChange: return ColorChange(e_.nParam1 & 0xFF, value_);
      case kEffectHalfTransparent: return OnInterval() ? HalfTransparent() : 0;
      case kEffectMosaic: return Mosaic();
      case kEffectBlur: return Blur();
      // Kinds without a case draw the plain sprite.
      default: return Plain();
    }
  }

 private:
  // Keyed copy, stretched when magnified, modulated when a colour is set.
  int Plain() {
    if (e_.dwModulate)
      return DDBltStretchEx(e_.lpDst, e_.x, e_.y, W_, H_, e_.lpSrc, e_.sx, e_.sy, e_.w, e_.h, 1, e_.dwModulate,
                            D3DTOP_MODULATE);
    return DDBltStretch(e_.lpDst, e_.x, e_.y, W_, H_, e_.lpSrc, e_.sx, e_.sy, e_.w, e_.h, 1);
  }

  // With an interval of 4, frames 0 to 3 give true and 4 to 7 false; max keeps a zero or negative
  // interval from dividing by zero.
  bool OnInterval() const { return (e_.nFrame / std::max(1, e_.nInterval)) % 2 == 0; }

  // The sprite at its drawn size: magnified sprites are first copied into
  // the first scratch record (or always, when `always`).
  Sprite Source(bool always = false) {
    if (!magnified_ && !always) return {e_.lpSrc, e_.sx, e_.sy};
    // The scratch area is cleared with palette number 0 before the stretch, and the sprite is then
    // read from (0, 0). A later Source call in the same draw overwrites it.
    DDSURFACEDATA* s = EffectScratch(0);
    DDFillRect(s, 0, 0, W_, H_, 0);
    DDBltStretch(s, 0, 0, W_, H_, e_.lpSrc, e_.sx, e_.sy, e_.w, e_.h, 1);
    return {s, 0, 0};
  }

  int Burst() {
    Sprite s = Source();
    return DDBltBurst(e_.lpDst, e_.x, e_.y, W_, H_, s.src, s.sx, s.sy, value_, 1);
  }

  int Split(bool columns) {
    if (e_.nParam1 <= 0) return Plain();
    const int size = columns ? W_ : H_;
    // The strip length is rounded up so nParam1 strips cover the side: H_ 50 in 4 strips gives 13.
    const int strip = (size + e_.nParam1 - 1) / e_.nParam1;
    Sprite s = Source();
    return DDBltSplit(e_.lpDst, e_.x, e_.y, W_, H_, strip, value_, s.src, s.sx, s.sy, 1, columns ? 1 : 0);
  }

  int Wave(bool columns) {
    Sprite s = Source();
    return DDBltWave(e_.lpDst, e_.x, e_.y, W_, H_, e_.nParam1, e_.dValue, e_.nPhase, e_.nParam2, s.src, s.sx, s.sy, 1,
                     columns ? 1 : 0);
  }

  int Rotate() {
    Sprite s = Source();
    // The sprite turns about its own centre, placed at the centre of the drawn rectangle.
    return DDBltRotate(e_.lpDst, e_.x + W_ / 2, e_.y + H_ / 2, W_, H_, W_ / 2, H_ / 2, e_.dValue, s.src, s.sx, s.sy, 1);
  }

  // DirectDraw, magnified: rotate inside a square scratch record, then
  // stretch that square over the sprite.
  int RotateMagnified() {
    // side is the sprite's magnified width times the square root of 2, so the sprite fits the
    // square at any angle: w 40 at 2.0 gives 113. The square is then stretched onto q = sqrt2 *
    // W_, centred on the sprite centre.
    const int side = static_cast<int>(e_.dMagnify * e_.w * std::numbers::sqrt2);
    Sprite s = Source();
    DDSURFACEDATA* square = EffectScratch(1);
    DDFillRect(square, 0, 0, side, side, 0);
    DDBltRotate(square, side / 2, side / 2, W_, H_, W_ / 2, H_ / 2, e_.dValue, s.src, s.sx, s.sy, 1);
    const int q = static_cast<int>(std::numbers::sqrt2 * W_);
    return DDBltStretch(e_.lpDst, e_.x + W_ / 2 - q / 2, e_.y + H_ / 2 - q / 2, q, q, square, 0, 0, side, side, 1);
  }

  int Circle() {
    // Direct3D reads the sprite from a scratch copy, as magnified sprites do.
    const bool copy = d3d_ || magnified_;
    Sprite s = Source(copy);
    // With a copy, the centre is the middle of the scratch copy and radius and band are scaled by
    // m_; otherwise the centre lies in the source rectangle and the values are used as given.
    const int scx = copy ? W_ / 2 : e_.sx + e_.w / 2, scy = copy ? H_ / 2 : e_.sy + e_.h / 2;
    const int radius = copy ? static_cast<int>(e_.dValue * m_) : value_;
    const int band = copy ? static_cast<int>(e_.nParam1 * m_) : e_.nParam1;
    return DDBltCircle(e_.lpDst, e_.x + W_ / 2, e_.y + H_ / 2, W_ / 2, H_ / 2, radius, band, s.src, scx, scy, 1);
  }

  // A value of 32 keeps the size; each step grows the sprite by one pixel.
  int Zoom() {
    if (!magnified_) {
      // A dValue of 40 grows the sprite by 8 and moves it 4 left and up, so it stays centred.
      const int grow = static_cast<int>(e_.dValue - 32);
      return DDBltStretch(e_.lpDst, e_.x - grow / 2, e_.y - grow / 2, e_.w + grow, e_.h + grow, e_.lpSrc, e_.sx, e_.sy,
                          e_.w, e_.h, 1);
    }
    // When magnified the growth is scaled and then halved: dValue 40 at m_ 2 gives (8 * 2) >> 1 =
    // 8.
    const int grow = static_cast<int>((e_.dValue - 32) * m_) >> 1;
    Sprite s = Source();
    return DDBltStretch(e_.lpDst, e_.x - grow / 2, e_.y - grow / 2, W_ + grow, H_ + grow, s.src, s.sx, s.sy, W_, H_, 1);
  }

  // The destination must be read back: Direct3D under the virtual back
  // buffer, or a modulation colour that the result takes.
  bool ReadBack() const {
    const DTCON* con = lpDTCon();
    return (con && con->bVirtualBackBuffer) || e_.dwModulate != 0;
  }

  // Copies a result drawn at (0, 0) of the second scratch record onto the
  // destination, keyed, modulated when a colour is set.
  int CopyBack(int x, int y, int w, int h) {
    DDSURFACEDATA* s = EffectScratch(1);
    if (e_.dwModulate) return DDBltEx(e_.lpDst, x, y, w, h, s, 0, 0, 1, e_.dwModulate, D3DTOP_MODULATE);
    return DDBlt(e_.lpDst, x, y, w, h, s, 0, 0, 1);
  }

  int Lens() {
    const DisplayState& d = Display();
    const int reach = std::max(std::abs(e_.nParam1), std::abs(e_.nParam2));
    // g is the lens radius: reach 10, m_ 1 and W_ 40 give sqrt2 * 30 = 42, so the lens covers the
    // sprite's half-width plus its largest offset.
    const int g = static_cast<int>(std::numbers::sqrt2 * (reach * m_ + W_ / 2));
    const int depth = magnified_ ? static_cast<int>(e_.dValue * m_) : value_;
    // The sprite, centred on (g, g) of a cleared square of the first scratch.
    DDSURFACEDATA* sprite = EffectScratch(0);
    // The cleared square is 4g under Direct3D or 16 bits and 2g otherwise.
    const int clear = d3d_ || d.nBpp == 16 ? 4 * g : 2 * g;
    DDFillRect(sprite, 0, 0, clear, clear, 0);
    DDBltStretch(sprite, g - W_ / 2, g - H_ / 2, W_, H_, e_.lpSrc, e_.sx, e_.sy, e_.w, e_.h, 1);
    // The offsets move the lens centre away from the sprite centre, and the sprite is read at the
    // same offset from (g, g).
    const int ox = static_cast<int>(e_.nParam1 * m_), oy = static_cast<int>(e_.nParam2 * m_);
    const int cx = e_.x + W_ / 2 + ox, cy = e_.y + H_ / 2 + oy;
    if (!ReadBack()) return DDBltLens(e_.lpDst, cx, cy, g, depth, sprite, g + ox, g + oy, 1, 0);
    DDSURFACEDATA* result = EffectScratch(1);
    // The result is drawn about (g, g) of the cleared second scratch record, and the 2g square
    // around it is copied back centred on (cx, cy).
    DDFillRect(result, 0, 0, 4 * g, 4 * g, 0);
    const DTCON* con = lpDTCon();
    const bool fill = e_.dwModulate != 0 || (con && con->bVirtualBackBuffer && d.bWindowed && d.nBpp == 32);
    DDBltLens(result, g, g, g, depth, sprite, g + ox, g + oy, 1, fill ? 1 : 0);
    return CopyBack(cx - g, cy - g, 2 * g, 2 * g);
  }

  int ColorChange(int palNum, int level) {
    Sprite s = Source();
    // The draw's own palette is used when given, the display's otherwise.
    const auto& pal = e_.lpPalette ? *e_.lpPalette : DisplayPalette();
    return DDBltColorChange(e_.lpDst, e_.x, e_.y, W_, H_, s.src, s.sx, s.sy, 1, pal, e_.lpBlendTable, palNum, level);
  }

  int HalfTransparent() {
    Sprite s = Source();
    // A transparency of 128 is the half blend.
    return DDBltAlpha(e_.lpDst, e_.x, e_.y, W_, H_, s.src, s.sx, s.sy, 1, e_.lpBlendTable, 128);
  }

  template <class Draw>
  int ThroughScratch(Draw draw) {
    if (!ReadBack()) return draw(e_.lpDst, e_.x, e_.y);
    DDSURFACEDATA* result = EffectScratch(1);
    DDFillRect(result, 0, 0, W_, H_, 0);
    draw(result, 0, 0);
    return CopyBack(e_.x, e_.y, W_, H_);
  }

  int Mosaic() {
    Sprite s = Source();
    return ThroughScratch([&](DDSURFACEDATA* dst, int x, int y) {
      return DDBltMosaic(dst, x, y, W_, H_, value_, s.src, s.sx, s.sy, 1);
    });
  }

  int Blur() {
    // 8-bit DirectDraw cannot blur: a tint toward palette colour 31 instead.
    if (!d3d_ && Display().nBpp == 8) return ColorChange(31, value_);
    Sprite s = Source();
    return ThroughScratch([&](DDSURFACEDATA* dst, int x, int y) {
      return DDBltBlur(dst, x, y, W_, H_, value_, value_, s.src, s.sx, s.sy, 1);
    });
  }

  // A reference to the caller's description: a Handler lives only inside DrawCharaEffect.
  const CharaEffectDraw& e_;
  const bool d3d_;
  const bool magnified_;
  const double m_;
  const int W_, H_;
  const int value_;
};

}  // namespace

const char* CharaEffectName(int nKind) {
  // Display names indexed by effect kind, 18 entries with the first and last empty; any other kind
  // gives an empty name.
  static const char* const kNames[18] = {"",           "破裂",       "分割（横）", "分割（縦）", "波（横）", "波（縦）",
                                         "点滅",       "回転A",      "回転B",      "回転（奥）", "円",       "拡大",
                                         "レンズ",     "色変化",     "半透明",     "モザイク",   "ぼかし",   ""};
  return nKind >= 0 && nKind < 18 ? kNames[nKind] : "";
}

int DrawCharaEffect(const CharaEffectDraw& e) {
  // Null records or an empty source size draw nothing and return 0.
  if (!e.lpDst || !e.lpSrc || e.w <= 0 || e.h <= 0) return 0;
  return Handler(e).Draw();
}

DDSURFACEDATA* EffectScratch(int n) {
  // n is clamped to 0..2. A record with neither a Direct3D nor a DirectDraw part is created at 640
  // x 480 on first use.
  DDSURFACEDATA& sd = Scratch()[static_cast<std::size_t>(std::clamp(n, 0, 2))];
  if (!sd.lpDT && !sd.lpDD) {
    // Keyed, so that its cleared parts stay transparent when it is copied on.
    DDCreateSurface(&sd, 640, 480, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, nullptr);
    sd.szName = "EffectWork";
  }
  return &sd;
}

void ReleaseEffectScratch() {
  // All three records are released, whether or not an effect used them.
  for (DDSURFACEDATA& sd : Scratch()) DDReleaseSurface(&sd);
}
