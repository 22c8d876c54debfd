#include "shell/App.hpp"
#include "shell/CommandLine.hpp"

int main(int argc, char** argv) {
  CommandLine cmd;
  if (auto code = ParseCommandLine(argc, argv, cmd)) return *code;
  return TarvikMain(cmd);
}
