// The one way files are touched, tried against a hostile game folder: links
// out at each component, FIFOs, names planted where a write makes its own.
// Relative paths are paths in the game folder (the current folder).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>

#include "platform/FolderCopy.hpp"
#include "platform/Files.hpp"
#include "platform/InstanceLock.hpp"
#include "support/TestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using platform::ReadStatus;

// The game folder `game` inside a test folder, made the current folder, and
// beside it a folder of the player's other files that the game must never
// touch.
struct HostileGame {
  testsupport::TempDir root;
  fs::path game = root / "game", outside = root / "outside";
  fs::path before = fs::current_path();
  HostileGame() {
    fs::create_directories(game / "user_data");
    fs::create_directories(outside / "folder");
    testsupport::WriteFile(outside / "secret.txt", "secret");
    testsupport::WriteFile(outside / "folder" / "Option.dat", "outside");
    fs::current_path(game);
  }
  ~HostileGame() { fs::current_path(before); }
  // The outside files are as they were.
  void ExpectOutsideUntouched() const {
    EXPECT_EQ(testsupport::ReadFile(outside / "secret.txt"), "secret");
    EXPECT_EQ(testsupport::ReadFile(outside / "folder" / "Option.dat"), "outside");
    std::size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(outside); it != fs::recursive_directory_iterator(); ++it) ++n;
    EXPECT_EQ(n, 3u) << "a file was made outside the game folder";
  }
};

// Each test runs with the kernel's beneath-resolution and with the walk one
// component at a time that stands in for it on older kernels.
class SafeFiles : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { platform::UseComponentWalk(GetParam()); }
  void TearDown() override { platform::UseComponentWalk(false); }
};
INSTANTIATE_TEST_SUITE_P(Resolution, SafeFiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ComponentWalk" : "Beneath"; });

TEST_P(SafeFiles, ReadsStayBeneathTheGameFolderAndTakeOnlyRegularFiles) {
  HostileGame g;
  fs::create_directory_symlink(g.outside / "folder", g.game / "linkdir");
  fs::create_symlink(g.outside / "secret.txt", g.game / "user_data" / "link.dat");
  fs::create_symlink("user_data/inside.dat", g.game / "inner.dat");
  testsupport::WriteFile(g.game / "user_data" / "inside.dat", "inside");
  ASSERT_EQ(::mkfifo((g.game / "user_data" / "fifo.dat").c_str(), 0600), 0);
  struct Case {
    const char* path;
    ReadStatus status;
    const char* bytes;
  };
  const Case cases[] = {
      {"user_data/inside.dat", ReadStatus::Ok, "inside"},
      // A link that stays inside: followed by the kernel's resolution; the
      // walk, which cannot tell, refuses every link.
      {"inner.dat", GetParam() ? ReadStatus::Refused : ReadStatus::Ok, GetParam() ? "" : "inside"},
      {"user_data/link.dat", ReadStatus::Refused, ""},
      {"linkdir/Option.dat", ReadStatus::Refused, ""},
      {"user_data/../../outside/secret.txt", ReadStatus::Refused, ""},
      {"user_data/fifo.dat", ReadStatus::NotRegular, ""},  // returns at once, never blocks
      {"user_data", ReadStatus::NotRegular, ""},
      {"user_data/missing.dat", ReadStatus::Missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "left over";
    std::uint64_t size = 0;
    EXPECT_EQ(platform::ReadFileCapped(c.path, 1 << 20, bytes, size), c.status);
    EXPECT_EQ(bytes, c.bytes);
  }
  // A path the player named is taken as it is.
  std::string bytes;
  std::uint64_t size = 0;
  EXPECT_EQ(platform::ReadFileCapped((g.outside / "secret.txt").string(), 100, bytes, size), ReadStatus::Ok);
}

TEST_P(SafeFiles, WritesNeverGoThroughALink) {
  HostileGame g;
  const fs::path u = g.game / "user_data";
  // The old fixed temporary name, and the names this process makes its
  // temporaries under, all planted as links out: each is skipped.
  fs::create_symlink(g.outside / "secret.txt", u / "Save.dat.tmp");
  for (int n = 0; n < 100; ++n)
    fs::create_symlink(g.outside / "secret.txt",
                       u / ("Save.dat.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  // The file itself a link out: the write replaces the link.
  fs::create_symlink(g.outside / "folder" / "Option.dat", u / "Option.dat");
  fs::create_directory_symlink(g.outside / "folder", g.game / "linkdir");
  std::string error;
  EXPECT_TRUE(platform::WriteFileAtomic("user_data/Save.dat", "save", error)) << error;
  EXPECT_EQ(testsupport::ReadFile(u / "Save.dat"), "save");
  EXPECT_TRUE(platform::WriteFileAtomic("user_data/Option.dat", "options", error)) << error;
  EXPECT_FALSE(fs::is_symlink(u / "Option.dat"));
  EXPECT_EQ(testsupport::ReadFile(u / "Option.dat"), "options");
  // A folder on the way that leads out: refused, and said so.
  EXPECT_FALSE(platform::WriteFileAtomic("linkdir/Option.dat", "x", error));
  EXPECT_NE(error.find("leads out of the game folder"), std::string::npos) << error;
  EXPECT_FALSE(platform::WriteFileAtomic("user_data/../../outside/secret.txt", "x", error));
  EXPECT_FALSE(platform::MakeFolders("linkdir/screenshots", error));
  EXPECT_TRUE(platform::AppendToFile("user_data/link.log", "x"));  // missing: made
  fs::remove(u / "link.log");
  fs::create_symlink(g.outside / "secret.txt", u / "link.log");
  EXPECT_FALSE(platform::AppendToFile("user_data/link.log", "x"));
  ASSERT_EQ(::mkfifo((u / "fifo.log").c_str(), 0600), 0);
  EXPECT_FALSE(platform::AppendToFile("user_data/fifo.log", "x"));
  EXPECT_TRUE(platform::MakeFolders("user_data/a/b", error)) << error;
  EXPECT_TRUE(fs::is_directory(u / "a" / "b"));
  // The planted links are still there, no temporary is left.
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(u)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) {
      EXPECT_TRUE(fs::is_symlink(e.symlink_status())) << name;
    }
    ++entries;
  }
  EXPECT_EQ(entries, 101u + 5u);  // the links, Save, Option, link.log, fifo.log, a
  g.ExpectOutsideUntouched();
}

// A file written in parts (the mix of --audio-out) stands at its name only
// once put in place, whole; dropped before, it leaves the old file as it was
// and no temporary behind.
TEST_P(SafeFiles, AFileWrittenInPartsAppearsOnlyWhenPutInPlace) {
  HostileGame g;
  const fs::path u = g.game / "user_data";
  testsupport::WriteFile(u / "mix.wav", "old");
  std::string error;
  {
    auto dropped = platform::PendingFile::Create("user_data/mix.wav", error);
    ASSERT_TRUE(dropped) << error;
    EXPECT_TRUE(dropped->Write("half", 4));
  }
  EXPECT_EQ(testsupport::ReadFile(u / "mix.wav"), "old");
  auto file = platform::PendingFile::Create("user_data/mix.wav", error);
  ASSERT_TRUE(file) << error;
  EXPECT_TRUE(file->Write("head....", 8));
  EXPECT_TRUE(file->Write("body", 4));
  EXPECT_TRUE(file->WriteAt(4, "1234", 4));
  EXPECT_TRUE(file->Write("!", 1));  // the append position stayed at the end
  EXPECT_EQ(testsupport::ReadFile(u / "mix.wav"), "old");
  EXPECT_TRUE(file->Commit(error)) << error;
  EXPECT_EQ(testsupport::ReadFile(u / "mix.wav"), "head1234body!");
  EXPECT_EQ(std::distance(fs::directory_iterator(u), fs::directory_iterator()), 1);
  // The target a link out: replaced, its target untouched.
  fs::create_symlink(g.outside / "secret.txt", u / "linked.wav");
  auto linked = platform::PendingFile::Create("user_data/linked.wav", error);
  ASSERT_TRUE(linked) << error;
  EXPECT_TRUE(linked->Write("mix", 3) && linked->Commit(error)) << error;
  EXPECT_FALSE(fs::is_symlink(u / "linked.wav"));
  g.ExpectOutsideUntouched();
}

TEST_P(SafeFiles, ARenameNeverReplacesWhatStandsThere) {
  HostileGame g;
  testsupport::WriteFile(g.game / "a", "a");
  testsupport::WriteFile(g.game / "b", "b");
  std::string error;
  EXPECT_FALSE(platform::RenameNoReplace("a", "b", error));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(testsupport::ReadFile(g.game / "b"), "b");
  EXPECT_TRUE(platform::RenameNoReplace("a", "c", error)) << error;
  EXPECT_EQ(testsupport::ReadFile(g.game / "c"), "a");
  EXPECT_EQ(platform::EntryAt("a"), platform::EntryKind::Missing);
}

TEST_P(SafeFiles, ACopiedTreeLeavesLinksAndSpecialFilesOut) {
  HostileGame g;
  const fs::path from = g.game / "default";
  fs::create_directories(from / "stg4");
  testsupport::WriteFile(from / "System.dat", "system");
  testsupport::WriteFile(from / "stg4" / "a.stg4", "stage");
  fs::create_symlink(g.outside / "secret.txt", from / "secret.dat");
  fs::create_directory_symlink(g.root.path(), from / "root");
  ASSERT_EQ(::mkfifo((from / "stg4" / "fifo").c_str(), 0600), 0);
  std::vector<std::string> skipped;
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(platform::CopyFolderTree(
      "default", "data", [&](const std::string& path, const char*) { skipped.push_back(path); }, error))
      << error;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // the FIFO never blocks
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(skipped, (std::vector<std::string>{"default/root", "default/secret.dat", "default/stg4/fifo"}));
  EXPECT_EQ(testsupport::ReadFile(g.game / "data" / "System.dat"), "system");
  EXPECT_EQ(testsupport::ReadFile(g.game / "data" / "stg4" / "a.stg4"), "stage");
  EXPECT_EQ(platform::EntryAt("data/secret.dat"), platform::EntryKind::Missing);
  EXPECT_EQ(platform::EntryAt("data/root"), platform::EntryKind::Missing);
  // A tree is never copied into something that stands already.
  EXPECT_FALSE(platform::CopyFolderTree("default", "data", [](const std::string&, const char*) {}, error));
  g.ExpectOutsideUntouched();
}

}  // namespace

namespace {

// The instance lock is taken only in a folder of the user's own that no one
// else may write to, never through a link; without a runtime folder it lives
// in a folder of the user's own in /tmp.
TEST(InstanceLockFolder, TheLockStaysInAFolderOfTheUsersOwn) {
  HostileGame g;
  const fs::path locks = g.root / "locks";
  fs::create_directory(locks);
  ::chmod(locks.c_str(), 0700);
  fs::create_symlink(g.outside / "secret.txt", locks / "linked.lock");
  using R = platform::InstanceLock::Result;
  EXPECT_EQ(platform::InstanceLock((locks / "linked.lock").string()).TryAcquire(), R::Error);
  EXPECT_EQ(platform::InstanceLock((locks / "own.lock").string()).TryAcquire(), R::Acquired);
  ::chmod(locks.c_str(), 0777);
  EXPECT_EQ(platform::InstanceLock((locks / "shared.lock").string()).TryAcquire(), R::Error);
  g.ExpectOutsideUntouched();

  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = runtime ? runtime : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string path = platform::InstanceLock::PathForGameDir(g.game.string());
  if (runtime) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  EXPECT_EQ(path.rfind("/tmp/tarvik-" + std::to_string(::getuid()) + "/", 0), 0u) << path;
}

}  // namespace
