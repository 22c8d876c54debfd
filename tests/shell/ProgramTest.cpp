// Runs of the real program, headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/InstanceLock.hpp"
#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::ReadLines;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

nlohmann::json Dump(const TempDir& dir) { return nlohmann::json::parse(ReadFile(dir / "state.json")); }

std::vector<std::string> HeadlessRun(const TempDir& dir, int frames) {
  return {"--headless", "--no-wait", "--frames", std::to_string(frames), "--game-dir", dir.path().string(),
          "--dump-state", (dir / "state.json").string()};
}

TEST(Program, RunsFramesAndReportsItsVersionFirst) {
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
  auto r = RunTarvik(HeadlessRun(dir, 120));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto report = ReadLines(dir / "Report_Game.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], "App : ver 828");
  EXPECT_EQ(report[1].rfind("OS : ", 0), 0u);
  EXPECT_EQ(report[2].rfind("CPU : ", 0), 0u);
  auto state = Dump(dir);
  EXPECT_EQ(state["frames"], 120);
  EXPECT_EQ(state["exitReason"], "frames");
  EXPECT_EQ(state["scene"]["current"], 0);
}

TEST(Program, BadSystemIniShowsTheMessageAndUsesDefaults) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"missing", ""},  // not written at all
      {"empty", std::string()},
      {"binary", std::string("\x01\x02=\xff\xfe\x80", 6)},
      {"huge", std::string(3 * 1024 * 1024, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testsupport::CopyDefaultGame(dir.path());
    if (std::string(c.name) != "missing") WriteFile(dir / "System.ini", c.bytes);
    auto r = RunTarvik(HeadlessRun(dir, 3));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(ReadFile(dir / "Report_Game.txt").find("System.ini の読み込みに失敗しました！"), std::string::npos);
    EXPECT_EQ(Dump(dir)["frames"], 3);
  }
}

TEST(Program, InvalidScreenModeEndsTheStart) {
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nBpp=16\nExit\n");
  auto r = RunTarvik(HeadlessRun(dir, 3));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("画面モードが不正です！\nウインドウモードでは"), std::string::npos) << r.out;
  EXPECT_EQ(Dump(dir)["exitReason"], "init-failed");
  EXPECT_EQ(Dump(dir)["frames"], 0);
}

// True once the program with process id `pid` holds the game folder's lock.
bool HoldsTheLock(const TempDir& dir, int pid) {
  return platform::InstanceLock(platform::InstanceLock::PathForGameDir(dir.path().string())).HolderPid() == pid;
}

TEST(Program, SecondInstanceHeadlessAnswersNoAndExits) {
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
  // The first instance runs paced until it is ended; the second starts once
  // the first holds the lock.
  testsupport::Process first(testsupport::EnvPath("TARVIK_BIN"),
                             {"--headless", "--frames", "100000", "--game-dir", dir.path().string()});
  ASSERT_TRUE(testsupport::WaitFor([&] { return HoldsTheLock(dir, first.pid()); }));
  TempDir other;
  auto second = RunTarvik({"--headless", "--no-wait", "--frames", "1", "--game-dir", dir.path().string(),
                           "--dump-state", (other / "state.json").string()});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(second.out.find("[二重起動] 既に起動しています。"), std::string::npos) << second.out;
  EXPECT_FALSE(std::filesystem::exists(other / "state.json"));
  // The first one is still there.
  EXPECT_TRUE(HoldsTheLock(dir, first.pid()));
}

// What a second copy answered with "Yes" does to the first: SIGTERM, and the
// first closes in order (its state dump says why) and frees the lock.
TEST(Program, EndingTheHolderLetsItCloseInOrder) {
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
  testsupport::Process first(testsupport::EnvPath("TARVIK_BIN"),
                             {"--headless", "--frames", "100000", "--game-dir", dir.path().string(), "--dump-state",
                              (dir / "state.json").string()});
  ASSERT_TRUE(testsupport::WaitFor([&] { return HoldsTheLock(dir, first.pid()); }));
  platform::InstanceLock lock(platform::InstanceLock::PathForGameDir(dir.path().string()));
  EXPECT_TRUE(lock.EndHolder(60000, 1000));
  auto r = first.Finish();
  EXPECT_EQ(r.exitCode, 0) << r.out;
  auto state = Dump(dir);
  EXPECT_EQ(state["exitReason"], "signal");
  EXPECT_LT(state["frames"], 100000);
  EXPECT_EQ(lock.TryAcquire(), platform::InstanceLock::Result::Acquired);
}

// A holder that ignores SIGTERM is killed after the grace period and the lock
// is taken; a lock whose recorded process is not the holder is not taken (the
// recorded id is not trusted).
TEST(Program, HolderThatStaysIsKilledOrTheLockIsNotTaken) {
  TempDir dir;
  const std::string path = (dir / "lock").string();
  struct Case {
    const char* name;
    std::string script;
    bool taken;
  };
  const Case cases[] = {
      {"ignores SIGTERM", "trap '' TERM; exec 9>" + path + "; flock -x 9; echo $$ >&9; exec sleep 300",
       true},
      {"names another process",
       "sleep 300 & decoy=$!; trap '' TERM; exec 9>" + path + "; flock -x 9; echo $decoy >&9; exec sleep 300",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    testsupport::Process holder("/bin/bash", {"-c", c.script});
    platform::InstanceLock lock(path);
    // The holder has written an id once the file holds a line; an id that
    // names a process without the lock file open is not trusted.
    ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::ReadFile(path).find('\n') != std::string::npos; }));
    EXPECT_EQ(lock.HolderPid() != 0, c.taken);
    EXPECT_EQ(lock.EndHolder(100, 2000), c.taken);
    EXPECT_EQ(lock.TryAcquire() == platform::InstanceLock::Result::Acquired, c.taken);
    lock.Release();
  }
}

// A run that times out is ended with everything it started: a child that
// keeps the output open does not keep the helper waiting.
TEST(Program, TimeoutEndsTheWholeProcessGroup) {
  auto r = testsupport::RunProgram("/bin/bash", {"-c", "sleep 300 & wait"}, 1);
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_NE(r.out.find("[killed after timeout]"), std::string::npos);
}

TEST(Program, UnknownOptionIsAnErrorWithCode2) {
  auto r = RunTarvik({"--no-such-option"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("--no-such-option"), std::string::npos);
  auto help = RunTarvik({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* opt : {"--game-dir", "--headless", "--frames", "--no-wait", "--dump-state"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

// Many close requests at once: window closes sent from the game thread, and
// checked-access failures that each ask the application to close. The
// program ends once, in order, on the frame they came in.
TEST(Program, AFloodOfCloseRequestsEndsTheProgramOnce) {
  struct Case {
    const char* name;
    const char* message;  // --send-at message and arguments
    const char* reason;
  };
  const Case cases[] = {
      {"window closes", "16", "close"},
      {"sounds outside the table", "1029:99", "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testsupport::CopyDefaultGame(dir.path());
    WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
    std::vector<std::string> args = HeadlessRun(dir, 100);
    for (int i = 0; i < 300; ++i) {
      args.push_back("--send-at");
      args.push_back(std::string("5:") + c.message);
    }
    auto r = RunTarvik(args, 30);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto state = Dump(dir);
    EXPECT_EQ(state["exitReason"], c.reason);
    // The game thread may finish the frame it sent them in before it ends.
    EXPECT_GE(state["frames"].get<int>(), 5);
    EXPECT_LE(state["frames"].get<int>(), 6);
    std::string report = ReadFile(dir / "Report_Game.txt");
    EXPECT_LT(report.size(), 40000u);
    EXPECT_EQ(report.find("exception"), std::string::npos) << report.substr(0, 2000);
  }
}

TEST(Program, UnwritableReportEndsQuietly) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Report_Game.txt");  // a folder cannot be opened as a file
  auto r = RunTarvik(HeadlessRun(dir, 3));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "state.json"));
}

}  // namespace

namespace {

TEST(Program, MissingDamagedOrNewerStartFilesEndTheStart) {
  // Each loaded at start: missing, damaged (the common palette cut after five
  // bytes, the world map with a negative block count), or of version 829.
  for (const char* name : {"CommonPalette.cplt4", "WorldMap.dat"})
    for (int fault = 0; fault < 3; ++fault) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(fault));
      TempDir dir;
      testsupport::CopyDefaultGame(dir.path());
      const auto file = dir / "data" / name;
      std::string bytes = ReadFile(file);
      std::filesystem::remove(file);
      if (fault == 1)
        WriteFile(file, std::string(name) == "WorldMap.dat" ? std::string("\x3c\x03\x00\x00\xff\xff\xff\xff", 8)
                                                            : bytes.substr(0, 5));
      if (fault == 2) WriteFile(file, std::string("\x3d\x03\x00\x00", 4) + bytes.substr(4));
      auto r = RunTarvik(HeadlessRun(dir, 3));
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_NE(ReadFile(dir / "Report_Game.txt").find("data\\" + std::string(name) + " のロードに失敗！"),
                std::string::npos)
          << r.out;
      EXPECT_EQ(Dump(dir)["exitReason"], "init-failed");
    }
}

}  // namespace
