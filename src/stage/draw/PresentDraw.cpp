/*
 * Draws what commands put over the play: shown pictures, message windows and pop-ups, the screen
 * effect and the tint. ShownPictureSheets caches one surface per list entry. Load fills a slot the
 * first time a number is asked for, and Draw only reads the slots already filled. ScreenEffectView
 * keeps a ScreenEffectDraw between frames and starts it afresh when the play counts a new effect
 * start. Prepare must run before the stage draws itself, so the virtual back buffer is on while an
 * effect runs. DrawMessages and DrawTint only read the play's state.
 */
#include "stage/draw/PresentDraw.hpp"

#include <algorithm>
#include <utility>

#include "data/Database.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/DisplayState.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "stage/draw/PictureSheet.hpp"
#include "stage/play/Play.hpp"

namespace {
constexpr int kScreenW = 640, kScreenH = 480;
// A text window pops in over 10 frames, each adding a tenth of its size.
constexpr int kPopInFrames = 10;
}  // namespace

Font& MessageFont() { return MenuFont(); }

ShownPictureSheets::~ShownPictureSheets() { Clear(); }

void ShownPictureSheets::Clear() {
  for (auto& s : sheets_)
    if (s) DDReleaseSurface(s.get());
  sheets_.clear();
}

bool ShownPictureSheets::Load(const std::vector<PictureEntry>& list, int number, int& w, int& h, std::string& failed) {
  if (number < 0 || number >= static_cast<int>(list.size())) return false;
  // The vector grows to the list's size but never shrinks, so sheets already loaded keep their
  // slots.
  if (sheets_.size() < list.size()) sheets_.resize(list.size());
  auto& sheet = sheets_[static_cast<std::size_t>(number)];
  // An entry already loaded is not reloaded; only its size is given.
  if (!sheet) {
    const std::string& file = list[static_cast<std::size_t>(number)].file;
    auto sd = std::make_unique<DDSURFACEDATA>();
    // A missing file name fails like a failed load, without an attempt.
    if (file.empty() || DDCreateSurfaceFromFile(sd.get(), file, 1, Display().nBpp, DDMEMORYTYPE_VIDEO,
                                                DTMEMORYTYPE_VIDEO_RT, nullptr, 1, 0, 0) != 0) {
      failed = file;
      return false;
    }
    sheet = std::move(sd);
  }
  w = sheet->nWidth;
  h = sheet->nHeight;
  return true;
}

void ShownPictureSheets::Draw(DDSURFACEDATA* dst, const cPlay& play, int layer) const {
  for (const ShownPicture& p : play.pictures) {
    if (p.nLayer != layer) continue;
    const auto n = static_cast<std::size_t>(p.nPicture);
    // Numbers never loaded, or past the loaded slots, draw nothing.
    if (n >= sheets_.size() || !sheets_[n]) continue;
    DDSURFACEDATA* src = sheets_[n].get();
    // Scaled pictures stretch the whole sheet to p.w x p.h; unscaled ones copy the sheet's
    // top-left p.w x p.h.
    if (p.bScaled)
      DDBltStretch(dst, p.x, p.y, p.w, p.h, src, 0, 0, src->nWidth, src->nHeight, 1);
    else
      DDBlt(dst, p.x, p.y, p.w, p.h, src, 0, 0, 1);
  }
}

namespace {
// A pop-up rising a dot every four frames of its life: the picture it was
// given, or the extra-life icon (16 x 16 at (48, 0) of the small icon sheet).
void DrawPopUp(DDSURFACEDATA* dst, const MsgWindow& m) {
  // kPopUpFrames - nLeft is the pop-up's age; >> 2 lifts it one dot per four frames, so at age 10
  // it stands 2 dots above m.y.
  const int y = m.y - ((kPopUpFrames - m.nLeft) >> 2);
  if (m.nKind == kMsgIconPopUp) {
    DrawPicture(dst, {&AppSurfaces()[SD_ITEM_MINI], 48, 0, 16, 16}, m.x, y, 16, 16);
    return;
  }
  DrawPicture(dst, PictureAt(m.nPicSource, m.nPicNumber, m.nPicCell, false), m.x, y, m.w, m.h);
}
}  // namespace

void DrawMessages(DDSURFACEDATA* dst, const cPlay& play) {
  Font& font = MessageFont();
  for (const MsgWindow& m : play.messages) {
    if (m.nKind == kMsgPicturePopUp || m.nKind == kMsgIconPopUp) {
      DrawPopUp(dst, m);
      continue;
    }
    // Other kinds, and text windows with nothing shown yet, draw nothing.
    if (m.nKind != kMsgText || m.shown.empty()) continue;
    if (m.bPopIn && m.popIn < kPopInFrames) {
      // Growing: the frame alone, scaled about the window's centre.
      if (!m.bFrame) continue;
      // popIn 4 gives scale 0.4: a 200 x 100 window shows an 80 x 40 frame at (m.x + 60, m.y +
      // 30).
      const double scale = m.popIn * 0.1;
      const int w = static_cast<int>(m.w * scale), h = static_cast<int>(m.h * scale);
      // Early frames whose scaled size rounds to 0 draw nothing.
      if (w > 0 && h > 0) font.DrawWindowFrame(dst, m.x + (m.w >> 1) - (w >> 1), m.y + (m.h >> 1) - (h >> 1), w, h);
      continue;
    }
    if (m.bFrame) font.DrawWindowFrame(dst, m.x, m.y, m.w, m.h);
    // The text starts one dot in from the window's top-left, with or without a frame.
    font.DrawText(dst, m.x + 1, m.y + 1, m.shown);
  }
}

void ScreenEffectView::Prepare(const cPlay& play) {
  // Only switches the virtual back buffer on; nothing here switches it off.
  if (play.screenEffect.Running()) DDSetVirtualBackBuffer(true);
}

bool ScreenEffectView::LayersHidden(const cPlay& play) {
  const ScreenEffectRun& run = play.screenEffect;
  const auto& list = play.Database().scrEffects;
  // An effect number outside the list hides nothing.
  if (!run.Running() || run.nNumber < 0 || run.nNumber >= static_cast<int>(list.size())) return false;
  const ScrEffect& e = list[static_cast<std::size_t>(run.nNumber)];
  if (e.nKind != kScreenBlink) return false;
  const int interval = std::max(1, e.nParam[1]);
  // Parameter 1 is the interval, at least 1. With interval 15, frames 0 to 14 show the layers and
  // frames 15 to 29 hide them.
  return run.nFrame / interval % 2 == 1;
}

void ScreenEffectView::Draw(const cPlay& play, bool frozen) {
  const ScreenEffectRun& run = play.screenEffect;
  const auto& list = play.Database().scrEffects;
  if (!run.Running() || run.nNumber >= static_cast<int>(list.size())) {
    if (running_) {
      // The effect has ended: the back buffer goes back to normal.
      draw_ = ScreenEffectDraw{};
      DrawScreenEffect(draw_);
    }
    running_ = false;
    return;
  }
  // The state restarts when a new start is counted; otherwise it carries on from the last frame.
  if (!running_ || starts_ != play.nScreenEffectStarts) draw_ = ScreenEffectDraw{};
  running_ = true;
  starts_ = play.nScreenEffectStarts;
  const ScrEffect& e = list[static_cast<std::size_t>(run.nNumber)];
  draw_.nKind = e.nKind;
  for (int i = 0; i < 5; ++i) draw_.nParam[i] = e.nParam[i];
  // A reversed move runs with parameters 1 and 3, and 2 and 4, exchanged.
  if (e.nKind == kScreenMove && run.bReversed) {
    std::swap(draw_.nParam[1], draw_.nParam[3]);
    std::swap(draw_.nParam[2], draw_.nParam[4]);
  }
  draw_.dValue = run.value;
  draw_.nFrame = run.nFrame;
  if (const cChara* hero = play.Hero()) {
    const PlayRect cell = play.DrawnCell(*hero);
    // The hero's point is the centre of its drawn cell; without a hero the last values stay.
    draw_.nHeroX = static_cast<int>(cell.left + cell.right) / 2;
    draw_.nHeroY = static_cast<int>(cell.top + cell.bottom) / 2;
  }
  if (frozen) {
    // A frozen frame hands DrawScreenEffect a copy, so whatever it moves on in its argument is
    // discarded and draw_ holds still.
    ScreenEffectDraw still = draw_;
    DrawScreenEffect(still);
  } else {
    DrawScreenEffect(draw_);
  }
}

void DrawTint(DDSURFACEDATA* dst, const ScreenTint& t) {
  if (!t.bDrawn) return;
  const auto r = static_cast<BYTE>(t.drawR), g = static_cast<BYTE>(t.drawG), b = static_cast<BYTE>(t.drawB);
  // Direct3D overlays the colour at the tint level over 640 x 480. At 8 bits the palette is faded;
  // otherwise the pixels are faded in place.
  if (Display().bDirect3D) {
    DDChangeColor(dst, 0, 0, kScreenW, kScreenH, t.drawLevel, r, g, b);
  } else if (Display().nBpp == 8) {
    // Each fade starts from the logical palette, so the display palette is recomputed each frame
    // rather than faded again.
    DDPaletteFade(DisplayPalette().data(), 0, 255, t.drawLevel, r, g, b, LogicalPalette().data());
    DDSetPaletteEntries(0, 256, DisplayPalette().data());
  } else {
    DDFade_UnPal(dst, t.drawLevel, r, g, b, dst);
  }
}
