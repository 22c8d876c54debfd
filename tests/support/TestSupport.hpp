#pragma once
// Test helpers: a temporary folder per test, small file helpers, and a run of
// the real program.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A fresh folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& p, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& p);
std::vector<std::string> ReadLines(const std::filesystem::path& p);

struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

// A program started in a process group of its own, its output collected.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args);
  ~Process();  // finishes the run (killing it) if Finish was not called
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  int pid() const { return pid_; }
  // Waits at most timeoutSeconds for the program to end; then the whole
  // process group is killed (so nothing it started keeps the output open).
  RunResult Finish(int timeoutSeconds = 60);

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string output_;
  std::thread reader_;
  bool finished_ = false;
};

// Polls `condition` every 5 ms until it holds or timeoutSeconds have passed;
// returns its last value.
bool WaitFor(const std::function<bool()>& condition, int timeoutSeconds = 30);

// Runs the tarvik program (from TARVIK_BIN) with arguments, waiting at most
// timeoutSeconds.
RunResult RunTarvik(const std::vector<std::string>& args, int timeoutSeconds = 60);
// Runs a bash script in a fresh X server (xvfb-run, screen as "WxHxD"), with
// TARVIK_BIN set to the program; leaks left behind by the X libraries are not
// reported in sanitizer builds. Nothing when xvfb-run or xdotool is missing.
std::optional<RunResult> RunInXvfb(const std::string& script, const std::string& screen = "1280x1024x24",
                                   int timeoutSeconds = 120);
// A script for RunInXvfb: starts the program on `game` with `options` (bash
// words, already quoted), waits until its window has the keyboard ($w), runs
// `actions`, closes the game with Escape and waits for its end.
std::string WindowedRunScript(const std::filesystem::path& game, const std::string& options,
                              const std::string& actions);
// The NAME=NUMBER lines of xdotool's --shell output (a window's geometry, the
// pointer's location) by name.
std::map<std::string, int> ShellValues(const std::string& text);
// The path of a program found on PATH; empty when there is none.
std::string ProgramOnPath(const std::string& name);
// Runs any program (a path, not looked up on PATH).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds = 60);
// Copies the built default game (its pictures and data) into `to`, leaving
// out its System.ini, which each test writes itself, and copies its default/
// to data/ as a first start does.
void CopyDefaultGame(const std::filesystem::path& to);
// Rewrites a data file of a game through its JSON: tarvik-data dumps it,
// `edit` changes the JSON, tarvik-data builds the file again. Failures are
// test failures.
void EditDataFile(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& edit);
// A path of this build: TARVIK_BIN, TARVIK_DATA_BIN, TARVIK_SOURCE or
// TARVIK_DEFAULT_GAME, the default game folder as the build made it (an
// environment variable of the same name wins).
std::string EnvPath(const char* name);

}  // namespace testsupport
