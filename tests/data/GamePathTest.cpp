// Game paths on disk: separators, case, Shift_JIS names, and refusals.
#include <gtest/gtest.h>

#include "DataFixtures.hpp"
#include "core/Text.hpp"

namespace {
// A record of one int and one text, to write and read under any name.
struct OptionRecord : cRecord {
  // The int is written as a field block and the string as a text, in the order that RegisterFields
  // adds them.
  std::int32_t n = 3;
  std::string text = "t";
  // The version argument is ignored, so every file version reads the same two fields.
  void RegisterFields(int) override {
    ClearFields();
    AddField(n);
    AddString(text);
  }
};

class GamePath : public datatest::GameDirTest {};

TEST_F(GamePath, WindowsNamesFindFilesWhateverTheirCase) {
  Write("bmp/Block.bmp", "x");
  Write("bmp/背景その1.bmp", "y");
  Write(Utf8ToSjis("bmp/raw名.bmp"), "z");
  // Lookup ignores case and accepts backslashes. The result is the spelling found on disk, with
  // forward slashes.
  EXPECT_EQ(ResolveGamePath("BMP\\block.BMP"), "bmp/Block.bmp");
  // A Shift_JIS request finds a name stored in UTF-8, and the next line finds one stored as raw
  // Shift_JIS bytes.
  EXPECT_EQ(ResolveGamePath(Utf8ToSjis("bmp\\背景その1.bmp")), "bmp/背景その1.bmp");
  EXPECT_EQ(ResolveGamePath(Utf8ToSjis("bmp\\raw名.bmp")), Utf8ToSjis("bmp/raw名.bmp"));
  EXPECT_FALSE(ResolveGamePath("bmp\\none.bmp"));
}

TEST_F(GamePath, PathsLeavingTheGameFolderAreRefused) {
  Write("data/a.dat", "x");
  // Parent steps, rooted paths with either slash, drive letters with or without a slash, and the
  // empty string are each refused, for reading and for writing alike.
  for (const char* p : {"..\\x.dat", "data\\..\\..\\x.dat", "/etc/passwd", "\\etc\\passwd", "C:\\x.dat", "c:x.dat", ""}) {
    EXPECT_FALSE(ResolveGamePath(p)) << p;
    EXPECT_FALSE(GamePathForWrite(p)) << p;
  }
  // A leading ".\\" is accepted, and the name matches a.dat in any case.
  EXPECT_EQ(ResolveGamePath(".\\data\\A.DAT"), "data/a.dat");
}

TEST_F(GamePath, NewFilesGoIntoTheExistingFolderOfAnyCase) {
  Write("User_Data/keep", "");
  // A new file goes into User_Data as spelled on disk. Its own name is kept as given, converted to
  // UTF-8.
  EXPECT_EQ(GamePathForWrite("user_data\\Option.dat"), "User_Data/Option.dat");
  EXPECT_EQ(GamePathForWrite(Utf8ToSjis("user_data\\新.dat")), "User_Data/新.dat");
}
// ソ, 表 and 能 end in the byte 0x5C, the code of the backslash.
const std::string kTrail5C = "ソ表能";

TEST_F(GamePath, DoubleByteCharactersEndingIn5CAreNeverSeparators) {
  const std::string sjisName = Utf8ToSjis(kTrail5C + ".bmp");
  // Unless the Shift_JIS name holds a 0x5C byte, this test would prove nothing about trail bytes.
  ASSERT_NE(sjisName.find('\\'), std::string::npos);
  for (bool rawOnDisk : {false, true}) {
    SCOPED_TRACE(rawOnDisk ? "stored as Shift_JIS bytes" : "stored as UTF-8");
    const std::string folder = rawOnDisk ? Utf8ToSjis("表") : "表";
    const std::string disk = folder + "/" + (rawOnDisk ? sjisName : kTrail5C + ".bmp");
    Write(disk, "x");
    EXPECT_EQ(ResolveGamePath(Utf8ToSjis("表\\") + sjisName), disk);
    EXPECT_EQ(ResolveGamePath(Utf8ToSjis("表/") + sjisName), disk);
    EXPECT_EQ(GamePathForWrite(Utf8ToSjis("表\\") + sjisName), disk);
    // The folder is removed and the cache cleared, so the second pass cannot reuse a path found in
    // the first.
    std::filesystem::remove_all(dir_.path() / folder);
    ClearGamePathCache();
  }
}

// The last separator of a path, found the same way: ソ is 0x83 0x5C.
TEST(GamePathText, LastSeparatorIsNeverATrailByte) {
  struct Case {
    std::string path;
    std::size_t at;
  } cases[] = {
      {"Hills.bmp", std::string::npos},
      {"\x83\x5c\x95\x5c.bmp", std::string::npos},  // ソ表.bmp
      {"bmp\\back\\\x83\x5c.bmp", 8},
      {"a/b\\\x83\x5c", 3},
      {"\x83\x5c/", 2},
      {"\x83", std::string::npos},  // a lone lead byte at the end
  };
  // In "bmp\\back\\" followed by ソ, the separators sit at 3 and 8, and the 0x5C at 10 follows the
  // lead byte 0x83. A lone 0x83 at the end gives npos.
  for (const auto& c : cases) EXPECT_EQ(LastPathSeparator(c.path), c.at) << SjisToUtf8(c.path);
}

TEST_F(GamePath, AFileWrittenUnderADoubleByteNameIsThatFile) {
  Write("user_data/keep", "");
  OptionRecord r;
  const std::string name = Utf8ToSjis("user_data\\" + kTrail5C + ".dat");
  ASSERT_TRUE(SaveRecordFile(r, name));
  // The whole Shift_JIS name becomes one UTF-8 file name: it is not split at the 0x5C inside ソ or
  // 表.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.path() / "user_data" / (kTrail5C + ".dat")));
  // No folder named after a lone lead byte.
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "user_data"))
    EXPECT_TRUE(e.is_regular_file()) << e.path();
  EXPECT_EQ(LoadRecordFile(r, name), LoadResult::Loaded);
}

// A folder link and a file link that lead outside the game folder are refused, while a relative
// link to a file inside is accepted.
TEST_F(GamePath, SymbolicLinksLeadingOutsideAreRefused) {
  testsupport::TempDir outside;
  testsupport::WriteFile(outside / "secret.dat", "x");
  Write("data/inner.dat", "y");
  std::filesystem::create_directory_symlink(outside.path(), dir_.path() / "out");
  std::filesystem::create_symlink(outside / "secret.dat", dir_.path() / "data/link.dat");
  std::filesystem::create_symlink("inner.dat", dir_.path() / "data/near.dat");
  // The cache is cleared after the links are made, so no path resolved earlier is used again.
  ClearGamePathCache();
  EXPECT_FALSE(ResolveGamePath("out\\secret.dat"));
  EXPECT_FALSE(GamePathForWrite("out\\new.dat"));
  EXPECT_FALSE(ResolveGamePath("data\\link.dat"));
  EXPECT_FALSE(GamePathForWrite("data\\link.dat"));
  EXPECT_EQ(ResolveGamePath("data\\near.dat"), "data/near.dat");
}
}  // namespace
