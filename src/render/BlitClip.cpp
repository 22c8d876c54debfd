// DDClipBlt: the clipping of every copy.
#include "render/Blit.hpp"

namespace {

// One axis of a scaled copy: destination (x, w), source (s, sw).
bool ClipScaledAxis(int& x, int& w, int& s, int& sw, int dstSize, int srcSize, bool bDirect3D) {
  bool mirrored = sw < 0;
  // DirectDraw's blitter takes no mirrored source.
  if (mirrored && !bDirect3D) return false;
  // Direct3D states a mirrored source left to right: [s + sw, s).
  long left = mirrored ? static_cast<long>(s) + sw : s;
  long full = mirrored ? -static_cast<long>(sw) : sw;
  long right = left + full;
  long cutLeft = std::max(0L, -left), cutRight = std::max(0L, right - srcSize);
  if (cutLeft + cutRight >= full) return false;
  long kept = full - cutLeft - cutRight;
  // The destination shrinks by the same fraction; its edge that shows the
  // cut source edge moves (the left one shows the source's right edge when
  // mirrored).
  double cutBefore = static_cast<double>(mirrored ? cutRight : cutLeft) * w / full;
  x += static_cast<int>(cutBefore);
  w = static_cast<int>(static_cast<double>(w) * kept / full);
  s = static_cast<int>(left + cutLeft);
  sw = static_cast<int>(kept);
  if (!bDirect3D) {
    // The blitter takes no destination outside the surface: move the edges
    // in, and the source edges in proportion.
    if (x < 0) {
      int cut = -x;
      int off = w > 0 ? static_cast<int>(static_cast<double>(cut) / w * sw) : 0;
      s += off;
      sw -= off;
      w -= cut;
      x = 0;
    }
    if (w > 0 && x + w > dstSize) {
      int cut = x + w - dstSize;
      sw -= static_cast<int>(static_cast<double>(cut) / w * sw);
      w -= cut;
    }
    if (w <= 0 || sw <= 0) return false;
  }
  if (mirrored) sw = -sw;
  return w > 0 && sw != 0;
}

// One axis of an unscaled copy.
bool ClipUnscaledAxis(int& x, int& w, int& s, int dstSize, int srcSize) {
  if (s < 0) {  // the source starts inside the record; the picture keeps its place
    x -= s;
    w += s;
    s = 0;
  }
  if (s + w > srcSize) w = srcSize - s;
  if (x < 0) {
    s -= x;
    w += x;
    x = 0;
  }
  if (x + w > dstSize) w = dstSize - x;
  return w > 0;
}

}  // namespace

bool DDClipBlt(BLTRECT& r, int nDstW, int nDstH, int nSrcW, int nSrcH, bool bDirect3D) {
  if (r.w <= 0 || r.h <= 0 || r.sw == 0 || r.sh == 0) return false;
  if (r.sw == r.w && r.sh == r.h) {
    if (!ClipUnscaledAxis(r.x, r.w, r.sx, nDstW, nSrcW) || !ClipUnscaledAxis(r.y, r.h, r.sy, nDstH, nSrcH))
      return false;
    r.sw = r.w;
    r.sh = r.h;
    return true;
  }
  return ClipScaledAxis(r.x, r.w, r.sx, r.sw, nDstW, nSrcW, bDirect3D) &&
         ClipScaledAxis(r.y, r.h, r.sy, r.sh, nDstH, nSrcH, bDirect3D);
}
