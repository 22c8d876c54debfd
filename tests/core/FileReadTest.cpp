// Whole files are read under the size cap of their kind, refused before
// anything is allocated; files are replaced atomically.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileRead.hpp"
#include "platform/Files.hpp"
#include "support/TestSupport.hpp"

namespace {

// A sparse file of the given size: no disk space, but the size the file
// system reports.
void MakeSparse(const std::filesystem::path& p, std::uint64_t size) {
  testsupport::WriteFile(p, "");
  ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(size)), 0);
}

TEST(FileRead, FilesLargerThanTheirKindAreRefusedBeforeTheyAreRead) {
  testsupport::TempDir dir;
  struct Case {
    FileKind kind;
    std::uint64_t size;
    bool read;
  };
  const std::uint64_t player = MaxFileBytes(FileKind::PlayerFile);
  for (Case c : {Case{FileKind::PlayerFile, player, true}, Case{FileKind::PlayerFile, player + 1, false},
                 Case{FileKind::Stage, 200ull << 30, false}, Case{FileKind::Midi, 1ull << 40, false},
                 Case{FileKind::Wave, 1ull << 40, false}}) {
    SCOPED_TRACE(FileKindName(c.kind) + std::string(" of ") + std::to_string(c.size));
    MakeSparse(dir / "f", c.size);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile((dir / "f").string(), c.kind, bytes), c.read);
    EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
    EXPECT_EQ(FileSizeAllowed((dir / "f").string(), c.kind), c.read);
  }
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile((dir / "missing").string(), FileKind::PlayerFile, bytes));
  EXPECT_FALSE(ReadWholeFile(dir.path().string(), FileKind::PlayerFile, bytes));  // a folder
  // A FIFO with no writer is refused at once instead of blocking the read.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile((dir / "fifo").string(), FileKind::PlayerFile, bytes));
}

TEST(FileRead, AnAtomicWriteReplacesTheFileOrLeavesItAlone) {
  testsupport::TempDir dir;
  const std::string path = (dir / "f.dat").string();
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomic(path, "one", error)) << error;
  EXPECT_EQ(testsupport::ReadFile(path), "one");
  ASSERT_TRUE(platform::WriteFileAtomic(path, "two", error)) << error;
  EXPECT_EQ(testsupport::ReadFile(path), "two");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_FALSE(platform::WriteFileAtomic((dir / "no/such/folder/f").string(), "x", error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

}  // namespace
