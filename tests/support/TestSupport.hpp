#pragma once
// Test helpers: a temporary folder per test, small file helpers, and a run of
// the real program.
#include <filesystem>
#include <string>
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

// Fills dir with the folders of the built default game (pictures, sounds,
// default/) and data/ copied from default/, as after a first start, so no
// question is asked. System.ini is left to the test.
void MakeGameFolder(const std::filesystem::path& dir);

// Runs the tarvik program (from TARVIK_BIN) with arguments, waiting at most
// timeoutSeconds.
RunResult RunTarvik(const std::vector<std::string>& args, int timeoutSeconds = 60);
// Runs any program.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds = 60);
// A path of this build: TARVIK_BIN, TARVIK_DATA_BIN, TARVIK_SOURCE or
// TARVIK_DEFAULT_GAME (an environment variable of the same name wins).
std::string EnvPath(const char* name);

}  // namespace testsupport
