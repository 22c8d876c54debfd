// The common palette file: its templates, entry 0 of each list, and a
// missing or damaged file.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GamePath.hpp"
#include "stage/CommonPalette.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// Each test runs with a fresh temporary directory as the current directory and gets the old one
// back in TearDown; the game path cache is cleared after every directory change.
class CommonPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::create_directories(dir_ / "data");
    fs::current_path(dir_.path());
    ClearGamePathCache();
  }
  void TearDown() override {
    fs::current_path(old_);
    ClearGamePathCache();
  }
  // Writes the bytes as data/CommonPalette.cplt4 and clears the path cache again, so the next load
  // looks for the file anew.
  void Put(const std::string& bytes) {
    testsupport::WriteFile(dir_ / "data" / "CommonPalette.cplt4", bytes);
    ClearGamePathCache();
  }

  testsupport::TempDir dir_;
  fs::path old_;
};

}  // namespace

TEST_F(CommonPaletteTest, ReadsTemplatesAndEmptiesEntryZero) {
  cCommonPalette p;
  p.sName = "palette";
  p.blocks.resize(3);
  p.blocks[0].nPicture = 5;  // entry 0 is always the empty template
  p.blocks[1].nPicture = 7;
  p.blocks[1].ref = {kPaletteCommon, 2};
  p.blocks[2].nPicture = 8;
  p.blocks[2].ref = {kPaletteCommon, 3};  // past the palette's own blocks
  p.charas.resize(2);
  p.charas[0].nMaxHp = 99;
  p.charas[1].nMaxHp = 42;
  p.items.resize(1);
  p.items[0].nZ = 2;
  RecordWriter out = OpenRecordFileWrite();
  p.WriteRecord(out);
  Put(out.Bytes());

  cCommonPalette read;
  // On reading, entry 0 of each list is reset to its template whatever was written. So picture 5
  // reads back as 0, max HP 99 as 10, and Z 2 as 6. Block 2's reference to index 3 lies past the
  // three blocks, so it reads back as kPaletteNone.
  ASSERT_TRUE(LoadCommonPalette(read, kCommonPalettePath, {}));
  EXPECT_EQ(read.sName, "palette");
  ASSERT_EQ(read.blocks.size(), 3u);
  EXPECT_EQ(read.blocks[0].nPicture, 0);
  EXPECT_EQ(read.blocks[0].nPassSide, 255);
  EXPECT_EQ(read.blocks[1].nPicture, 7);
  EXPECT_EQ(read.blocks[1].ref.nIndex, 2);
  EXPECT_EQ(read.blocks[2].ref.nKind, kPaletteNone);
  EXPECT_EQ(read.charas[0].nMaxHp, 10);
  EXPECT_EQ(read.charas[0].nCarriedItem, 0);
  EXPECT_EQ(read.charas[1].nMaxHp, 42);
  EXPECT_EQ(read.items[0].nZ, 6);
}

TEST_F(CommonPaletteTest, MissingOrDamagedFileFailsAndKeepsThePalette) {
  cCommonPalette p;
  p.sName = "kept";
  // No file has been written yet, so this load fails on a missing file.
  EXPECT_FALSE(LoadCommonPalette(p, kCommonPalettePath, {}));
  // version 828, no blocks, one text of length 5 with only two bytes left
  Put(std::string("\x3c\x03\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x05\x00\x00\x00" "ab", 18));
  EXPECT_FALSE(LoadCommonPalette(p, kCommonPalettePath, {}));
  // Neither failed load changed the name set before them.
  EXPECT_EQ(p.sName, "kept");
}
