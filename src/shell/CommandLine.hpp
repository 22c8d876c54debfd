#pragma once
// The program's command line: the stage to play, and the options for tests and
// tools.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A file to write at the end of a given frame (a picture of the presented
// frame, or the state dump): frame numbers count from 1, as --frames does.
struct FrameFileRequest {
  std::uint64_t frame = 0;
  std::string path;
};

struct CommandLine {
  std::string gameDir = ".";
  bool headless = false;
  std::uint64_t frames = 0;
  bool noWait = false;
  std::string dumpState;  // the state dump at exit
  std::vector<FrameFileRequest> frameDumps;  // state dumps at given frames
  std::vector<FrameFileRequest> screenshots;
  std::string inputScript;  // --input: scripted pad 0
  std::string recordInput;  // --record-input: pad 0 written as a script
  std::vector<std::string> stageInputs;  // --stage-input: pad 0 of each stage started, in turn
  bool effectsPicture = false;  // --effects-picture: show the blit and effect test picture
  bool textSample = false;      // --text-sample: every scene shows the sample box of text and icons
  bool showLauncher = false;    // --show-launcher: a headless run shows the launcher too
  bool showSaveDialog = false;  // --show-save-dialog: F1 and F2 in a headless run ask for the replay's name too
  std::string stage;  // a stage file to play directly (UTF-8 path)
  std::string audioOut;  // mix into this wave file, 1/60 s per frame, instead of a device
  std::string exportVideo;  // --export-video: one pass of the replay named as the stage, as a video file
  // Window messages the game thread sends at given frames (test scripts).
  struct TimedMessage {
    std::uint64_t frame = 0;
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
  };
  std::vector<TimedMessage> sendAt;
  // The player's own settings given as options (name and value as the
  // settings file writes them), in the order given; they win over the file.
  std::vector<std::pair<std::string, std::string>> playerSettings;
  bool printSettings = false;  // --print-settings: show the settings in use and end
  bool gameDirGiven = false;   // the game folder was named (--game-dir, or a folder as the argument)
};

// "N:FILE" of --screenshot and --dump-state; false when it is malformed or N is 0.
bool ParseFrameFile(const std::string& value, FrameFileRequest& out);
// "FRAME:ID[:WPARAM[:LPARAM]]", decimal numbers. False when malformed.
bool ParseTimedMessage(const std::string& text, CommandLine::TimedMessage& out);

// Parses argv. On --help or a bad option, prints and returns the exit code the
// program should end with (0 for help, 2 for errors).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);
