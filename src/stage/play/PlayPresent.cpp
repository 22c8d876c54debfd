// The per-frame life of what commands show over the play: message windows
// and pictures count their time, follow their anchors and find their place
// on the screen; the screen effect and the screen tint move on.
#include <algorithm>
#include <cmath>

#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "stage/play/Play.hpp"
#include "stage/play/TextVars.hpp"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kBlock = 32;
constexpr int kMargin = 10;  // blocks of world around the map
constexpr int kStatusRows = 20;

// Whether a window or picture counts its display time in this frame: always
// in play, and while frozen only when it is what stops the play.
bool CountsDown(int mode, bool stops, bool frozen) { return mode == kShowForTime && (!frozen || stops); }

// Positions fixed on the world (stage positions, or screen positions left
// free) keep the spot where they first appeared; the others keep their first
// screen position when fixed.
template <class Shown>
void Latch(Shown& s, bool screenPlaced, double camX, double camY) {
  if (screenPlaced) {
    if (s.bFixed) return;
    if (!s.bLatched) {
      s.bLatched = true;
      s.latchX = std::round(camX + s.x);
      s.latchY = std::round(camY + s.y);
    }
    s.x = static_cast<int>(std::floor(s.latchX - camX));
    s.y = static_cast<int>(std::floor(s.latchY - camY));
    return;
  }
  if (!s.bFixed) return;
  if (!s.bLatched) {
    s.bLatched = true;
    s.latchX = s.x;
    s.latchY = s.y;
  }
  s.x = static_cast<int>(s.latchX);
  s.y = static_cast<int>(s.latchY);
}

int StageDot(int blocks, int offset, double cam) {
  return static_cast<int>(std::floor((blocks + kMargin) * kBlock + offset - cam));
}

// The places of a window or picture that follow no character.
enum class FixedPlace { kCentre, kScreenBlock, kStageBlock };

template <class Shown>
void PlaceFixed(Shown& s, FixedPlace place, double camX, double camY) {
  switch (place) {
    case FixedPlace::kCentre:
      s.x = s.nOffX - (s.w >> 1) + kScreenW / 2;
      s.y = s.nOffY - (s.h >> 1) + kScreenH / 2;
      break;
    case FixedPlace::kScreenBlock:
      s.x = s.nX * kBlock + s.nOffX;
      s.y = s.nY * kBlock + s.nOffY;
      break;
    case FixedPlace::kStageBlock:
      s.x = StageDot(s.nX, s.nOffX, camX);
      s.y = StageDot(s.nY, s.nOffY, camY);
      break;
  }
}

}  // namespace

int TintLevel(int c, int time, int strength) {
  if (time <= 0) return static_cast<int>(255 - strength * 2.55);
  return static_cast<int>(255 - static_cast<double>(c) / time * strength * 2.55);
}

std::string cPlay::Substitute(const std::string& text) const {
  return SubstituteVariables(text, progress_.workVariables, stageVars);
}

int cPlay::ShowPopUp(int kind, const cChara& on, int source, int number, int cell) {
  MsgWindow m;
  m.nSerial = ++nPresentSerial;
  m.nKind = kind;
  m.nPosition = 4;  // above its character
  m.nAnchor = on.nId;
  m.nMode = kShowForTime;
  m.nLeft = kPopUpFrames;
  m.w = m.h = kind == kMsgIconPopUp ? 16 : 32;
  m.nPicSource = source;
  m.nPicNumber = number;
  m.nPicCell = cell;
  if (messages.size() >= kMaxShown) messages.erase(messages.begin());
  messages.push_back(std::move(m));
  return messages.back().nSerial;
}

void cPlay::MeasureMessage(MsgWindow& m) {
  const TextExtent e = services_.MeasureText(m.shown);
  m.w = e.w + 2;
  m.h = e.h + 2;
}

PlayRect cPlay::DrawnCell(const cChara& c) const {
  double x = std::floor(c.left - c.bodyShape.dx - camX.pos);
  double y = std::floor(c.top - c.bodyShape.dy - camY.pos);
  if (c.bHoldDrawX) x = static_cast<int>(c.heldX);
  if (c.bHoldDrawY) y = static_cast<int>(c.heldY);
  return {x, y, x + c.nDrawSize, y + c.nDrawSize};
}

void cPlay::SwitchBackground(int number, int how) {
  if (number < 1 || number > static_cast<int>(stage_.backgrounds.size())) return;
  std::int32_t& on = stage_.backgrounds[static_cast<std::size_t>(number - 1)].bLayerOn;
  if (how == 0)
    on = 1;
  else if (how == 1)
    on = 0;
  else if (how == 2)
    on = on ? 0 : 1;
}

namespace {

// Steps 1 to 5 of a message window's frame; true when it is finished.
bool UpdateMessage(cPlay& play, MsgWindow& m, bool frozen) {
  if (CountsDown(m.nMode, m.bStops, frozen) && --m.nLeft < 0) return true;
  if (m.bRefresh && m.nRefreshEvery != 0 && m.nKind == kMsgText && m.bSubstitute && play.nPlayFrames % m.nRefreshEvery == 0) {
    std::string now = play.Substitute(m.written);
    if (now != m.shown) {
      m.shown = std::move(now);
      play.MeasureMessage(m);
    }
  }
  const double camX = play.camX.pos, camY = play.camY.pos;
  switch (m.nPosition) {
    case 0:
      PlaceFixed(m, FixedPlace::kCentre, camX, camY);
      break;
    case 7:
      PlaceFixed(m, FixedPlace::kScreenBlock, camX, camY);
      break;
    case 8:
      PlaceFixed(m, FixedPlace::kStageBlock, camX, camY);
      break;
    default: {
      const cChara* anchor = play.FindChara(m.nAnchor);
      if (!anchor || anchor->bRemoved) return true;
      const PlayRect cell = play.DrawnCell(*anchor);
      const int left = static_cast<int>(cell.left), top = static_cast<int>(cell.top);
      const int cw = static_cast<int>(cell.right - cell.left), ch = static_cast<int>(cell.bottom - cell.top);
      m.x = left + (cw >> 1) - (m.w >> 1) + m.nOffX;
      switch ((m.nPosition - 1) % 3) {
        case 0:
          m.y = top - m.h + m.nOffY;
          break;
        case 1:
          m.y = top + ch + 1 + m.nOffY;
          break;
        default:
          m.y = top + (ch >> 1) - (m.h >> 1) + m.nOffY;
          break;
      }
      break;
    }
  }
  Latch(m, m.nPosition == 0 || m.nPosition == 7, camX, camY);
  if (m.bKeepInside) {
    if (m.x < 0)
      m.x = 0;
    else if (m.x + m.w > kScreenW - 2)
      m.x = kScreenW - m.w;
    if (m.y <= kStatusRows - 1)
      m.y = kStatusRows;
    else if (m.y + m.h > kScreenH - 2)
      m.y = kScreenH - m.h;
  }
  if (m.bPopIn) m.popIn += 1;
  return false;
}

// A shown picture's frame; true when its time is over.
bool UpdatePicture(cPlay& play, ShownPicture& p, bool frozen) {
  if (CountsDown(p.nMode, p.bStops, frozen) && --p.nLeft < 0) return true;
  const double camX = play.camX.pos, camY = play.camY.pos;
  switch (p.nPosition) {
    case 0:
      PlaceFixed(p, FixedPlace::kCentre, camX, camY);
      break;
    case 3:
      PlaceFixed(p, FixedPlace::kScreenBlock, camX, camY);
      break;
    case 4:
      PlaceFixed(p, FixedPlace::kStageBlock, camX, camY);
      break;
    default:
      // A picture whose anchor has gone stays where the anchor was last.
      if (const cChara* anchor = play.FindChara(p.nAnchor); anchor && !anchor->bRemoved) {
        p.anchorX = anchor->left + anchor->Width() / 2;
        p.anchorY = anchor->top + anchor->Height() / 2;
      }
      p.x = static_cast<int>(p.anchorX - (p.w >> 1) - camX) + p.nOffX;
      p.y = static_cast<int>(p.anchorY - (p.h >> 1) - camY) + p.nOffY;
      break;
  }
  Latch(p, p.nPosition == 0 || p.nPosition == 3, camX, camY);
  return false;
}

// One frame of the screen tint: the level to draw, and the counter.
void StepTint(ScreenTint& t, bool frozen) {
  t.bDrawn = false;
  if (!t.bActive) return;
  const int c = t.nCounter, time = t.nTime;
  auto draw = [&](int level) {
    t.level = level;
    t.bDrawn = true;
    t.drawR = t.r;
    t.drawG = t.g;
    t.drawB = t.b;
    t.drawLevel = level;
  };
  if (t.bFlash) {
    if (c >= time) {
      // Each flash fades the colour in over the time and then drops it.
      draw(255);
      t.nCounter = 0;
      if (++t.nFlashesDone >= t.nFlashes) t.bActive = false;
      return;
    }
    draw(TintLevel(c, time, t.strength));
  } else if (t.bRestore) {
    draw(time <= 0 ? 255 : static_cast<int>(static_cast<double>(c) / time * (255 - t.prevLevel) + t.prevLevel));
    if (c >= time) {
      t.bActive = false;
      t.level = 255;
      return;
    }
  } else if (c >= time) {
    // Full strength from now on, until the next command.
    if (t.strength == 0) {
      t.bActive = false;
      return;
    }
    draw(TintLevel(time, time, t.strength));
    return;
  } else {
    draw(TintLevel(c, time, t.strength));
  }
  if (!frozen) ++t.nCounter;
}

}  // namespace

void cPlay::PresentFrame(bool frozen) {
  std::erase_if(messages, [&](MsgWindow& m) { return UpdateMessage(*this, m, frozen); });
  std::erase_if(pictures, [&](ShownPicture& p) { return UpdatePicture(*this, p, frozen); });
  if (frozen) {
    // Effects that wait for their own end go on while the play stands still.
    std::erase_if(effects, [&](EffectRun& run) {
      return run.bWhileFrozen && AdvanceEffectRun(run, db_.effects[static_cast<std::size_t>(run.nNumber)]);
    });
  } else if (screenEffect.Running()) {
    AdvanceScreenEffect(screenEffect, db_.scrEffects);
  }
  StepTint(tint, frozen);
}
