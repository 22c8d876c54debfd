#pragma once
// The program's command line: the stage to play, and the options for tests and
// tools.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A picture of the presented frame to write: frame numbers count from 1, as
// --frames does.
struct ScreenshotRequest {
  std::uint64_t frame = 0;
  std::string path;  // a PNG file
};

struct CommandLine {
  std::string gameDir = ".";
  bool headless = false;
  std::uint64_t frames = 0;
  bool noWait = false;
  std::string dumpState;
  std::vector<ScreenshotRequest> screenshots;
  std::string inputScript;  // --input: scripted pad 0
  std::string recordInput;  // --record-input: pad 0 written as a script
  bool effectsPicture = false;  // --effects-picture: show the blit and effect test picture
  std::string stage;  // a stage file to play directly (UTF-8 path)
};

// "N:FILE.png" of --screenshot; false when it is malformed or N is 0.
bool ParseScreenshot(const std::string& value, ScreenshotRequest& out);

// Parses argv. On --help or a bad option, prints and returns the exit code the
// program should end with (0 for help, 2 for errors).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);
