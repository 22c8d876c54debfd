/*
 * Lays out, runs and draws the launcher. ControlRect gives each control a fixed screen rectangle,
 * which Step uses to hit-test clicks and Draw uses to place the rows and buttons. Step handles the
 * frame's events first, then the pad buttons, then the pad directions. Every action on a control
 * goes through Use, which moves the focus there and then either changes the drawing path, flips
 * the box, or ends the dialog with OK or cancel. Draw only reads drawPath_, noShowAgain_ and
 * focus_, so whatever Step changes appears on the next draw.
 */
#include "ui/LauncherDialog.hpp"

#include <vector>

#include "core/Text.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"

namespace {
constexpr int kX = 40, kY = 116, kWidth = 560, kHeight = 248;
constexpr int kGroupX = kX + 16, kGroupY = kY + 44, kGroupWidth = 260, kGroupHeight = 78;
constexpr int kRowHeight = 20, kMarkWidth = 20;
constexpr int kButtonWidth = 120, kButtonHeight = 28, kButtonY = kY + 204;
constexpr DWORD kMarkColour = 240;
// The masks kLeft and kDecide share the value 1, and kRight and kCancelButton share 2, without
// clashing: the direction masks test in.dirs and the button masks test in.buttons.
constexpr std::uint16_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kDecide = 1, kCancelButton = 2;

// Focus wraps around in both directions. Adding n before the modulo keeps a backward step
// non-negative: from kDirect3D (0), (0 - 1 + 5) % 5 = 4, which is kCancel.
cLauncherDialog::Control Next(cLauncherDialog::Control c, int step) {
  const int n = cLauncherDialog::kControlCount;
  return static_cast<cLauncherDialog::Control>((c + step + n) % n);
}

// The text in lines no wider than `width`, broken at spaces (a text without
// spaces stays one line).
std::vector<std::string> WrapAtSpaces(Font& font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  // The loop runs while at <= size, so the last word is still taken after the final space. Empty
  // text yields one empty line.
  while (at <= text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    // A line's first word is always kept, even when it is wider than width. A word that is too
    // long therefore overflows its line instead of being split.
    if (!line.empty() && font.Measure(longer).cx > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  lines.push_back(line);
  return lines;
}

// The one-pixel frame is grown by out on every side; out 3 puts it just outside a button's window
// frame.
void Outline(DDSURFACEDATA* back, const cLauncherDialog::Rect& r, int out) {
  const int x = r.x - out, y = r.y - out, w = r.w + 2 * out, h = r.h + 2 * out;
  DDFillRect(back, x, y, w, 1, kMarkColour);
  DDFillRect(back, x, y + h - 1, w, 1, kMarkColour);
  DDFillRect(back, x, y, 1, h, kMarkColour);
  DDFillRect(back, x + w - 1, y, 1, h, kMarkColour);
}
}  // namespace

cLauncherDialog::Rect cLauncherDialog::ControlRect(Control c) {
  switch (c) {
    // kGroupY is 160, so the Direct3D row starts at y 188 and the DirectDraw row at 210, 22 pixels
    // lower.
    case kDirect3D: return {kGroupX + 20, kGroupY + 28, 200, kRowHeight};
    case kDirectDraw: return {kGroupX + 20, kGroupY + 28 + kRowHeight + 2, 200, kRowHeight};
    case kNoShowAgain: return {kX + 20, kY + 128, 400, kRowHeight};
    // The two buttons sit 12 pixels either side of the dialog's centre line, x 320: start at x
    // 188, cancel at x 332, both at y 320.
    case kStart: return {kX + kWidth / 2 - kButtonWidth - 12, kButtonY, kButtonWidth, kButtonHeight};
    default: return {kX + kWidth / 2 + 12, kButtonY, kButtonWidth, kButtonHeight};
  }
}

// Any drawPath other than 1 is stored as 0 (DirectDraw).
cLauncherDialog::cLauncherDialog(std::string sjisCaption, int drawPath, bool noShowAgain, bool english)
    : caption_(std::move(sjisCaption)), english_(english), drawPath_(drawPath == 1 ? 1 : 0),
      noShowAgain_(noShowAgain) {}

DialogResult cLauncherDialog::Use(Control c) {
  focus_ = c;
  switch (c) {
    // A path row sets its value instead of toggling it, so using the path already chosen changes
    // nothing.
    case kDirect3D: drawPath_ = 1; break;
    case kDirectDraw: drawPath_ = 0; break;
    case kNoShowAgain: noShowAgain_ = !noShowAgain_; break;
    case kStart: return DialogResult::kOk;
    default: return DialogResult::kCancel;
  }
  return DialogResult::kOpen;
}

std::optional<platform::ScreenPoint> cLauncherDialog::PointerHome() const {
  const Rect r = ControlRect(kStart);
  // The centre of the start button, (248, 334).
  return platform::ScreenPoint{r.x + r.w / 2, r.y + r.h / 2};
}

DialogResult cLauncherDialog::Step(const DialogInput& in) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  // Events are handled in order. The first one that closes the dialog returns at once, and the
  // rest of the frame's events are dropped.
  for (const platform::DialogEvent& e : in.events) {
    DialogResult r = DialogResult::kOpen;
    if (e.kind == Kind::kKey && e.key == Key::kEscape) return DialogResult::kCancel;
    // Return presses the default button, start, unless cancel has the focus.
    if (e.kind == Kind::kKey && e.key == Key::kReturn) return Use(focus_ == kCancel ? kCancel : kStart);
    if (e.kind == Kind::kKey && e.key == Key::kTab) focus_ = Next(focus_, 1);
    if (e.kind == Kind::kText && e.utf8 == " ") r = Use(focus_);
    if (e.kind == Kind::kClick) {
      // The scan stops at the first control whose use closes the dialog.
      for (int c = 0; c < kControlCount && r == DialogResult::kOpen; ++c) {
        const Rect rc = ControlRect(static_cast<Control>(c));
        if (Inside(e.x, e.y, rc.x, rc.y, rc.w, rc.h)) r = Use(static_cast<Control>(c));
      }
    }
    if (r != DialogResult::kOpen) return r;
  }
  // Cancel is tested before decide, so pressing both in the same frame cancels.
  if (in.buttons & kCancelButton) return DialogResult::kCancel;
  if (in.buttons & kDecide) {
    const DialogResult r = Use(focus_);
    if (r != DialogResult::kOpen) return r;
  }
  // Both tests can apply in one frame; up plus down moves back and then forward again, leaving the
  // focus where it was.
  if (in.dirs & (kUp | kLeft)) focus_ = Next(focus_, -1);
  if (in.dirs & (kDown | kRight)) focus_ = Next(focus_, 1);
  return DialogResult::kOpen;
}

void cLauncherDialog::Draw(DDSURFACEDATA* back) {
  Font& font = MenuFont();
  auto text = [&](const char* japanese, const char* english) {
    return english_ ? std::string(english) : Utf8ToSjis(japanese);
  };
  font.DrawWindowFrame(back, kX, kY, kWidth, kHeight);
  font.DrawText(back, kX + 16, kY + 10, caption_, true);
  DDFillRect(back, kX + 8, kY + 32, kWidth - 16, 1, kMarkColour);

  font.DrawWindowFrame(back, kGroupX, kGroupY, kGroupWidth, kGroupHeight);
  font.DrawText(back, kGroupX + 12, kGroupY + 6, text("描画モード", "Drawing mode"), true);
  auto row = [&](Control c, bool on, const char* onMark, const char* offMark, const std::string& label) {
    const Rect r = ControlRect(c);
    font.DrawText(back, r.x + 2, r.y + 2, Utf8ToSjis(on ? onMark : offMark), true);
    font.DrawText(back, r.x + 2 + kMarkWidth, r.y + 2, label, true);
  };
  row(kDirect3D, drawPath_ == 1, "●", "○", "Direct3D");
  row(kDirectDraw, drawPath_ == 0, "●", "○", "DirectDraw");
  row(kNoShowAgain, noShowAgain_, "■", "□",
      text("次回からこのダイアログを表示しない", "Do not ask this dialog again"));

  const std::string note =
      text("詳細な設定は環境設定ファイル「System.ini」で行って下さい。", "Configure the detail settings at \"System.ini\".");
  const std::vector<std::string> lines = WrapAtSpaces(font, note, kWidth - 32);
  // The note's block is centred vertically near kY + 180: one line starts at y 286, two lines at
  // 276 and 294.
  int y = kY + 180 - 10 * static_cast<int>(lines.size());
  for (const std::string& line : lines) {
    font.DrawText(back, kX + kWidth / 2 - font.Measure(line).cx / 2, y, line, true);
    y += 18;
  }

  auto button = [&](Control c, const std::string& label) {
    const Rect r = ControlRect(c);
    font.DrawWindowFrame(back, r.x, r.y, r.w, r.h);
    font.DrawText(back, r.x + r.w / 2 - font.Measure(label).cx / 2, r.y + 6, label, true);
  };
  button(kStart, text("ゲーム開始", "Start"));
  button(kCancel, text("ゲーム中止", "Cancel"));
  // Only the buttons get their outline pushed 3 pixels out; the rows are outlined on their own
  // rectangle.
  Outline(back, ControlRect(focus_), focus_ >= kStart ? 3 : 0);
}
