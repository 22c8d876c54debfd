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

 private:
  std::vector<InputRun> runs_;
  std::multimap<std::uint64_t, platform::DialogEvent> dialog_;
};

// Collects pad 0 frame by frame into runs, and writes them as a script.
class InputRecorder {
 public:
  void Add(const PadFrame& pad);
  std::uint64_t Frames() const { return frames_; }
  std::string Text() const;

 private:
  std::vector<InputRun> runs_;
  std::uint64_t frames_ = 0;
};
