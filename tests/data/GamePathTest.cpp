// Game paths on disk: separators, case, Shift_JIS names, and refusals.
#include <gtest/gtest.h>

#include "DataFixtures.hpp"
#include "core/Text.hpp"

namespace {
class GamePath : public datatest::GameDirTest {};

TEST_F(GamePath, WindowsNamesFindFilesWhateverTheirCase) {
  Write("bmp/Block.bmp", "x");
  Write("bmp/背景その1.bmp", "y");
  Write(Utf8ToSjis("bmp/raw名.bmp"), "z");
  EXPECT_EQ(ResolveGamePath("BMP\\block.BMP"), "bmp/Block.bmp");
  EXPECT_EQ(ResolveGamePath(Utf8ToSjis("bmp\\背景その1.bmp")), "bmp/背景その1.bmp");
  EXPECT_EQ(ResolveGamePath(Utf8ToSjis("bmp\\raw名.bmp")), Utf8ToSjis("bmp/raw名.bmp"));
  EXPECT_FALSE(ResolveGamePath("bmp\\none.bmp"));
}

TEST_F(GamePath, PathsLeavingTheGameFolderAreRefused) {
  Write("data/a.dat", "x");
  for (const char* p : {"..\\x.dat", "data\\..\\..\\x.dat", "/etc/passwd", "\\etc\\passwd", "C:\\x.dat", "c:x.dat", ""}) {
    EXPECT_FALSE(ResolveGamePath(p)) << p;
    EXPECT_FALSE(GamePathForWrite(p)) << p;
  }
  EXPECT_EQ(ResolveGamePath(".\\data\\A.DAT"), "data/a.dat");
}

TEST_F(GamePath, NewFilesGoIntoTheExistingFolderOfAnyCase) {
  Write("User_Data/keep", "");
  EXPECT_EQ(GamePathForWrite("user_data\\Option.dat"), "User_Data/Option.dat");
  EXPECT_EQ(GamePathForWrite(Utf8ToSjis("user_data\\新.dat")), "User_Data/新.dat");
}
}  // namespace
