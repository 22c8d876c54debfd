#pragma once
// The game thread's frame loop: one frame of pacing, input, scene and
// presentation at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.hpp"
#include "shell/CommandLine.hpp"
#include "shell/FramePacing.hpp"

struct FrameLoop {
  platform::Clock* clock = &platform::SystemClock::Get();
  FramePacer pacer;
  PacingMode pacing;  // set at start, when the display mode is known
  FrameStats stats;
  std::uint64_t frameCounter = 0;
  std::uint32_t frameStart = 0;
  std::uint32_t lastDuration = 0;
  // Stop after this many frames (0 = run until closed).
  std::uint64_t frameLimit = 0;
  // Pictures of presented frames to write (--screenshot).
  std::vector<FrameFileRequest> screenshots;
  // State dumps to write at the end of given frames (--dump-state N:FILE).
  std::vector<FrameFileRequest> stateDumps;
  // Window messages sent to the main window at the start of a given frame.
  std::vector<CommandLine::TimedMessage> timedMessages;
};

FrameLoop& Frames();

// Why the game ended, for the state dump: the first reason given wins.
void SetExitReason(const std::string& reason);
const std::string& ExitReason();

// One frame; 0 when the game must end.
int RunFrame(FrameLoop& loop);
// A frame run inside a scene's frame (a modal wait of the stage): pacing, the
// frame count and the pad; false when the game must end (a quit message, or
// the frame limit reached).
bool BeginWaitFrame(FrameLoop& loop);
// Presents such a frame (screenshots, sound and state dumps as for every
// frame).
void PresentWaitFrame(FrameLoop& loop);
// Tells on stderr which --screenshot and --dump-state frames the run never
// reached.
void ReportMissedScreenshots(const FrameLoop& loop);
// Body of thGame.
int GameLoop();
