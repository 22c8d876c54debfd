// The key configuration file: 108 raw little-endian bytes; anything shorter or
// missing gives the default assignment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "data/GamePath.hpp"
#include "KeyConfigFile.hpp"
#include "input/KeyConfig.hpp"
#include "support/TestSupport.hpp"

namespace {

using keytest::KeyFile;

// Twelve entries with mixed sources. KeyFile writes each entry as 8 bytes, so with the three
// closing 4-byte fields the file is 12 × 8 + 12 = 108 bytes.
std::vector<std::pair<std::int32_t, std::uint16_t>> SampleEntries() {
  return {{0, 256}, {0, 512}, {0, 1024}, {0, 2048}, {1, 1}, {1, 2}, {8, 0x20}, {8, 0x0D},
          {0, 0x8000}, {2, 4}, {8, 'Q'}, {8, 'W'}};
}

// The default assignment is twelve keyboard entries with source 8, a count of 12, one joystick and
// bUse 0.
void ExpectDefaults(const KEYCONFIG& c) {
  const std::uint16_t keys[12] = {0x25, 0x27, 0x26, 0x28, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(c.entries[i].source, 8) << i;
    EXPECT_EQ(c.entries[i].code, keys[i]) << i;
  }
  EXPECT_EQ(c.nCount, 12);
  EXPECT_EQ(c.nJoysticks, 1);
  EXPECT_EQ(c.bUse, 0);
}

// Runs the loader inside a game folder, then goes back.
KEYCONFIG LoadIn(const std::filesystem::path& dir) {
  // The game path cache is cleared after each directory change. Without that, this load, or the
  // next test's, could resolve paths against the other folder.
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ClearGamePathCache();
  KEYCONFIG c = LoadKeyConfig();
  std::filesystem::current_path(old);
  ClearGamePathCache();
  return c;
}

}  // namespace

TEST(KeyConfig, ParsesEveryField) {
  std::string bytes = KeyFile(SampleEntries(), 12, 2, 1);
  ASSERT_EQ(bytes.size(), 108u);
  KEYCONFIG c;
  ASSERT_TRUE(ParseKeyConfig(bytes, c));
  auto expected = SampleEntries();
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(c.entries[i].source, expected[i].first) << i;
    EXPECT_EQ(c.entries[i].code, expected[i].second) << i;
  }
  EXPECT_EQ(c.nCount, 12);
  EXPECT_EQ(c.nJoysticks, 2);
  EXPECT_EQ(c.bUse, 1);
}

// The count is clamped to 0..12 and the joysticks to 0..8. So 40 gives 12, 99 gives 8, both
// negatives give 0, and 7 and 3 stay as they are.
TEST(KeyConfig, CountsAreLimitedToWhatTheEntriesServe) {
  struct Case {
    std::int32_t count, joysticks, wantCount, wantJoysticks;
  } cases[] = {{40, 99, 12, 8}, {-3, -1, 0, 0}, {7, 3, 7, 3}};
  for (const Case& k : cases) {
    KEYCONFIG c;
    ASSERT_TRUE(ParseKeyConfig(KeyFile(SampleEntries(), k.count, k.joysticks, 1), c));
    EXPECT_EQ(c.nCount, k.wantCount);
    EXPECT_EQ(c.nJoysticks, k.wantJoysticks);
  }
}

// A file one byte short of 108 is refused and leaves c as it was, bUse 7 included.
TEST(KeyConfig, ShortBytesAreRefused) {
  KEYCONFIG c;
  c.bUse = 7;
  EXPECT_FALSE(ParseKeyConfig(KeyFile(SampleEntries(), 12, 2, 1).substr(0, 107), c));
  EXPECT_EQ(c.bUse, 7);
  // A default-constructed KEYCONFIG already holds the default assignment.
  ExpectDefaults(KEYCONFIG{});
}

TEST(KeyConfig, LoadsFromTheUserFolderOrFallsBackToDefaults) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "user_data");
  ExpectDefaults(LoadIn(dir.path()));  // missing

  testsupport::WriteFile(dir / "user_data" / "KeyConfig.dat", KeyFile(SampleEntries(), 12, 2, 1).substr(0, 100));
  ExpectDefaults(LoadIn(dir.path()));  // short

  // The name is matched case-insensitively, like every game path; a longer
  // file is read for its first 108 bytes.
  std::filesystem::remove(dir / "user_data" / "KeyConfig.dat");
  // A count of 10 is within the clamp, so reading it back shows that this file was loaded and not
  // the defaults.
  testsupport::WriteFile(dir / "user_data" / "keyconfig.DAT", KeyFile(SampleEntries(), 10, 2, 1) + "extra");
  KEYCONFIG c = LoadIn(dir.path());
  EXPECT_EQ(c.bUse, 1);
  EXPECT_EQ(c.nCount, 10);
  EXPECT_EQ(c.entries[1].code, 512);
}
