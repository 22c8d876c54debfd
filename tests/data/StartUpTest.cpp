// The real program starting on a game folder: the first-start copy of the
// default project, the database and System.dat, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFixtures.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunTarvik;

namespace {
// A copy of the built game folder (default/ and System.ini, no data/).
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(testsupport::EnvPath("TARVIK_DEFAULT_GAME"), dir_.path(), fs::copy_options::recursive);
  }
  testsupport::RunResult Start() {
    return RunTarvik({"--game-dir", dir_.path().string(), "--headless", "--frames", "3", "--no-wait"});
  }
  std::string Report() { return ReadFile(dir_ / "Report_Game.txt"); }
  testsupport::TempDir dir_;
};

TEST_F(StartUp, FirstStartCopiesTheDefaultProjectAndRuns) {
  ASSERT_FALSE(fs::exists(dir_ / "data"));
  auto r = Start();
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("デフォルトデータ作成の確認"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "data/System.dat"));
  EXPECT_EQ(ReadFile(dir_ / "data/database/Bgm.dat"), ReadFile(dir_ / "default/database/Bgm.dat"));
  for (const char* folder : {"user_data/story", "user_data/rpl4", "data/stg4/old_ver", "bmp/hbt", "bgm"})
    EXPECT_TRUE(fs::is_directory(dir_ / folder)) << folder;
  EXPECT_EQ(Report().find("失敗"), std::string::npos) << Report();

  // The second start asks nothing.
  r = Start();
  EXPECT_EQ(r.out.find("デフォルトデータ作成の確認"), std::string::npos) << r.out;
}

TEST_F(StartUp, DamagedSystemFileEndsTheStartWithItsMessage) {
  fs::copy(dir_ / "default", dir_ / "data", fs::copy_options::recursive);
  // A field block count below zero: damage, where a cut file would only end early.
  std::string whole = ReadFile(dir_ / "data/System.dat");
  testsupport::WriteFile(dir_ / "data/System.dat", whole.replace(4, 4, "\xff\xff\xff\xff"));
  auto r = Start();
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("data\\System.dat の読み込みに失敗…"), std::string::npos) << r.out;
  // The report says where the file is damaged.
  EXPECT_NE(Report().find("data\\System.dat: negative field block count -1 at byte 4"), std::string::npos)
      << Report();
}

TEST_F(StartUp, EmptyDataFolderFailsOnTheFirstDatabaseFile) {
  fs::create_directory(dir_ / "data");
  auto r = Start();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.find("デフォルトデータ作成の確認"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("data\\database\\AnimeSet.dat の読み込みに失敗しました！"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("データベースの読み込みに失敗…"), std::string::npos) << r.out;
}

TEST_F(StartUp, NewerDatabaseFileNamesTheVersionProblem) {
  fs::copy(dir_ / "default", dir_ / "data", fs::copy_options::recursive);
  std::string sound = ReadFile(dir_ / "data/database/Sound.dat");
  sound[0] = 0x3D;
  testsupport::WriteFile(dir_ / "data/database/Sound.dat", sound);
  auto r = Start();
  EXPECT_NE(r.out.find("ソフトより上位のバージョンのファイルは使用できません。"), std::string::npos) << r.out;
}

TEST_F(StartUp, FailedCopyLeavesNoDataFolderBehind) {
  // No file past 16 KB can be written (as on a full disk), so the copy fails
  // half-way, at the first stage.
  testsupport::RunResult r;
  {
    testsupport::FileSizeLimit limit(16 * 1024);
    r = Start();
  }
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("「data」フォルダの作成に失敗…"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "data"));
  EXPECT_FALSE(fs::exists(dir_ / "data.partial"));
}

TEST_F(StartUp, WithoutDefaultFolderTheStartStops) {
  fs::remove_all(dir_ / "default");
  auto r = Start();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("「data」フォルダの作成に失敗…"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}
}  // namespace
