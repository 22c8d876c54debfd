#pragma once
// The program's command line: the stage to play, and the options for tests and
// tools.
#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
  std::string gameDir = ".";
  bool headless = false;
  std::uint64_t frames = 0;
  bool noWait = false;
  std::string dumpState;
  std::string inputScript;  // --input: scripted pad 0
  std::string recordInput;  // --record-input: pad 0 written as a script
  std::string stage;  // a stage file to play directly (UTF-8 path)
};

// Parses argv. On --help or a bad option, prints and returns the exit code the
// program should end with (0 for help, 2 for errors).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);
