#pragma once
// What the play asks of the world outside the simulation: sounds and music,
// the modal waits, message boxes, the report and closing the program. The
// stage scene supplies the real ones; tests and tools use the quiet default.
#include <string>

// One wait request of a flow command: frames that must pass first, then either
// a key press (with its sound choice) or a timed wait of the given frames.
struct WaitRequest {
  int nFirstFrames = 0;
  bool bWaitForKey = false;
  int nKeySound = 0;  // 1: sound 12 when the key ends the wait, else sound 1
  int nTimedFrames = 0;
};

struct TextExtent {
  int w = 0, h = 0;
};

class PlayServices {
 public:
  virtual ~PlayServices() = default;
  // A sound effect by number (1 decide, 4 pause, 7 hit, 8 hero death, 9
  // character death, 10 jump block, 13 time warning, 14 clear, 15 extra life).
  virtual void PlaySound(int /*number*/) {}
  // The stage's music: start BGM number with its parameter.
  virtual void StartBgm(int /*number*/, int /*param*/) {}
  // The BGM number playing now (0: none).
  virtual int PlayingBgm() const { return 0; }
  // Stops the play and runs the wait loop until the request ends.
  virtual void WaitModal(const WaitRequest& /*request*/) {}
  // Whether a wait loop can run now. Where none can (the stage being set up,
  // a wait already running), commands that would stop the play do nothing.
  virtual bool TakesWaits() const { return true; }
  // A message box; headless runs answer with its default.
  virtual void ShowBox(const std::string& /*text*/) {}
  // A line of the game report (UTF-8).
  virtual void Report(const std::string& line);
  // Asks the program to close (a fatal failure of the play).
  virtual void CloseProgram() {}
  // The size of a message text (Shift_JIS, '\n' between lines) in the
  // message font: widest line and lines x line height. The quiet default
  // counts 8 dots a byte and 16 a line.
  virtual TextExtent MeasureText(const std::string& text) const;
  // Makes picture `number` of the project's picture list ready to draw and
  // gives its size; false when it cannot be loaded (reported by the scene).
  virtual bool LoadPicture(int /*number*/, int& /*w*/, int& /*h*/) { return false; }
};
