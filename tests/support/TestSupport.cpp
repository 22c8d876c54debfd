/*
 * Implements the test helpers declared in the header: temporary folders, whole-file reads and
 * writes, child processes with captured output, runs inside a virtual X server, and JSON edits of
 * game data files through tarvik-data. Process forks the program into its own process group and
 * starts a thread that drains the child's combined stdout and stderr into a string. Finish polls
 * for the child's exit, kills the whole group, joins that thread and hands over the output.
 * RunProgram, RunTarvik, RunInXvfb, ProgramOnPath and EditDataFile all run through Process, and
 * EnvPath supplies the build's program and folder paths.
 */
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace testsupport {

// create_directory returns false when the name already exists, so the loop draws new random names
// until it makes a folder no other test holds.
TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("tarvik-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  // trunc replaces any longer old content entirely; the parent folders are made first so a nested
  // path can be written directly.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(p));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string WindowedRunScript(const std::filesystem::path& game, const std::string& options,
                              const std::string& actions) {
  // $! keeps the program's pid for the final wait, so the script's exit status is the program's;
  // xdotool waits at most 60 seconds for a visible window and takes only the first match.
  return "\"$TARVIK_BIN\" --game-dir '" + game.string() + "' " + options + " & pid=$!\n"
         "w=$(timeout 60 xdotool search --sync --onlyvisible --class Tarvik | head -1)\n"
         "xdotool windowfocus --sync \"$w\"; sleep 0.3\n" +
         actions +
         "xdotool key Escape\n"
         "wait $pid\n";
}

std::string ProgramOnPath(const std::string& name) {
  RunResult r = RunProgram("/bin/sh", {"-c", "command -v " + name});
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.exitCode == 0 ? r.out : std::string();
}

void CopyDefaultGame(const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(EnvPath("TARVIK_DEFAULT_GAME"))) {
    if (entry.path().filename() == "System.ini") continue;
    // overwrite_existing lets a copy over an already filled folder succeed instead of throwing.
    fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // As after a first start: the project copied to data/, so no question is asked.
  fs::copy(to / "default", to / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void EditDataFile(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& edit) {
  const std::string tool = EnvPath("TARVIK_DATA_BIN");
  const std::filesystem::path json = file.string() + ".json";
  RunResult r = RunProgram(tool, {"dump", file.string(), "-o", json.string()});
  // ASSERT_EQ returns from this void function on failure, which leaves the temporary .json file
  // next to the data file.
  ASSERT_EQ(r.exitCode, 0) << r.out;
  nlohmann::json j = nlohmann::json::parse(ReadFile(json));
  edit(j);
  WriteFile(json, j.dump(2));
  r = RunProgram(tool, {"build", json.string(), file.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::filesystem::remove(json);
}

std::string EnvPath(const char* name) {
  // An environment variable that is set but empty counts as unset.
  if (const char* v = std::getenv(name); v && *v) return v;
  const std::string n = name;
  const char* built = n == "TARVIK_BIN"            ? TARVIK_BIN
                      : n == "TARVIK_DATA_BIN"     ? TARVIK_DATA_BIN
                      : n == "TARVIK_SOURCE"       ? TARVIK_SOURCE
                      : n == "TARVIK_DEFAULT_GAME" ? TARVIK_DEFAULT_GAME
                                                   : "";
  if (!*built) ADD_FAILURE() << name << " is not known to this build";
  return built;
}

Process::Process(const std::string& program, const std::vector<std::string>& args) {
  int pipefd[2];
  // If the pipe cannot be made, pid_ stays -1 and Finish returns exit code -1 with no output.
  if (pipe(pipefd) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // 127 is the exit status reported when execv fails; _exit skips the copied parent's
    // destructors and atexit handlers.
    _exit(127);
  }
  // The parent must close its write end, otherwise the reader thread would never see end of file.
  close(pipefd[1]);
  if (pid < 0) {
    close(pipefd[0]);
    return;
  }
  // Also here, so that the group exists before any kill of it.
  setpgid(pid, pid);
  pid_ = pid;
  out_ = pipefd[0];
  // output_ is written only by this thread and read only after the join in Finish.
  reader_ = std::thread([this] {
    char buf[4096];
    ssize_t n;
    while ((n = read(out_, buf, sizeof buf)) > 0) output_.append(buf, n);
  });
}

Process::~Process() {
  // A timeout of 0 sets the deadline to now, so a child that is still running is killed at once.
  if (!finished_) Finish(0);
}

RunResult Process::Finish(int timeoutSeconds) {
  RunResult result;
  finished_ = true;
  // With no child there is no reader thread to join.
  if (pid_ < 0) return result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  bool killed = false;
  for (;;) {
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      // A negative pid sends the signal to the whole group, then a blocking waitpid reaps the
      // child.
      kill(-pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // What the program started may still hold the output open: end the group.
  kill(-pid_, SIGKILL);
  reader_.join();
  close(out_);
  result.out = std::move(output_);
  if (killed) result.out += "\n[killed after timeout]";
  // A signal death, including the timeout kill, yields -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (!condition()) {
    // Checking once more at the deadline counts a condition that became true in the last interval.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds) {
  return Process(program, args).Finish(timeoutSeconds);
}

std::optional<RunResult> RunInXvfb(const std::string& script, const std::string& screen, int timeoutSeconds) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run") || !std::filesystem::exists("/usr/bin/xdotool"))
    return std::nullopt;
  // setenv changes this test process's environment so that the bash child inherits $TARVIK_BIN.
  setenv("TARVIK_BIN", EnvPath("TARVIK_BIN").c_str(), 1);
  // SDL's X11 back end leaves a few allocations of its system libraries (D-Bus)
  // behind at exit; a sanitizer build must not fail on those.
  std::string withEnv = "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n" + script;
  return RunProgram("/usr/bin/xvfb-run", {"-a", "-s", "-screen 0 " + screen, "/bin/bash", "-c", withEnv},
                    timeoutSeconds);
}

// Lines without '=' are skipped, a later duplicate name wins, and atoi turns a non-number into 0;
// "WIDTH=640" gives {"WIDTH", 640}.
std::map<std::string, int> ShellValues(const std::string& text) {
  std::map<std::string, int> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  return values;
}

RunResult RunTarvik(const std::vector<std::string>& args, int timeoutSeconds) {
  return RunProgram(EnvPath("TARVIK_BIN"), args, timeoutSeconds);
}

}  // namespace testsupport
