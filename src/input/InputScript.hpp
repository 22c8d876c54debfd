#pragma once
// Scripted input: pad 0's direction and button bits frame by frame, as text.
// `--input FILE` plays a script instead of the devices, `--record-input FILE`
// writes one from a session. Frame 1 is the first poll of the run. Each line
// is a run of frames:
//
//   # comment
//   1-17   right      -
//   18     right      0
//   19-30  left+up    0+1
//
// FRAMES is N or N-M (inclusive, ascending, not overlapping the line before);
// DIRECTIONS is "-" or names from left, right, up, down joined by "+";
// BUTTONS is "-" or button numbers 0 to 7 joined by "+". Frames that no line
// names have nothing pressed.
//
// What an open dialog reads besides the pad is given per frame, in any order
// between the pad lines:
//
//   40  text ＡＢＣ      # text committed (the rest of the line, UTF-8)
//   41  compose かな     # the composition shown; "compose" alone ends it
//   42  key backspace    # backspace, return, escape, left, right, up, down, tab, delete
//   43  click 300 240    # the left mouse button at a screen position
//
// The text of "text" and "compose" may hold \xHH (the byte HH) and \\ (one
// backslash): a recording writes "#", a space at either end and control
// characters that way.
//
// The game keys read beside the pad (F1 and F2 save a replay, F3 registers a
// ranking, space pauses) go down and up on the frames given:
//
//   150 press f3
//   152 release f3
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/TextInput.hpp"

struct PadFrame {
  std::uint16_t dir = 0;
  std::uint16_t buttons = 0;
  bool operator==(const PadFrame&) const = default;
};

// The keys the game reads beside the pad, as bits of GameKeys.
struct GameKey {
  const char* name;
  int virtualKey;
};
inline constexpr GameKey kGameKeys[] = {{"f1", 0x70}, {"f2", 0x71}, {"f3", 0x72}, {"space", 0x20}};

struct GameKeyChange {
  int virtualKey = 0;
  bool down = false;
};

struct InputRun {
  std::uint64_t first = 1;
  std::uint64_t last = 1;
  PadFrame pad;
};

class InputScript {
 public:
  // Reads a script; on a fault, error names the line and what is wrong.
  static bool Parse(const std::string& text, InputScript& out, std::string& error);
  // The pad of frame n (from 1).
  PadFrame At(std::uint64_t frame) const;
  const std::vector<InputRun>& Runs() const { return runs_; }
  // The dialog events of frame n, in script order.
  std::vector<platform::DialogEvent> DialogEventsAt(std::uint64_t frame) const;
  // The game keys that go down or up on frame n, in script order.
  std::vector<GameKeyChange> KeyChangesAt(std::uint64_t frame) const;

 private:
  std::vector<InputRun> runs_;
  std::multimap<std::uint64_t, platform::DialogEvent> dialog_;
  std::multimap<std::uint64_t, GameKeyChange> keys_;
};

// Collects pad 0 frame by frame into runs, with what a dialog got and the
// game keys that went down or up, and writes them as a script.
class InputRecorder {
 public:
  // One frame: the pad, the game keys held (bit i: kGameKeys[i]) and the
  // dialog events.
  void Add(const PadFrame& pad, unsigned gameKeys = 0, const std::vector<platform::DialogEvent>& events = {});
  std::uint64_t Frames() const { return frames_; }
  std::string Text() const;

 private:
  std::vector<InputRun> runs_;
  std::uint64_t frames_ = 0;
  unsigned gameKeys_ = 0;
  // The lines of single frames besides the pad runs, in frame order.
  std::vector<std::pair<std::uint64_t, std::string>> events_;
};
