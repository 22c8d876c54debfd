#include "core/SmallBytes.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<std::uint8_t> Counting(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), std::uint8_t{1});
  return v;
}

// Every length around the inline room, grown and shrunk across it, keeps its
// bytes and zeroes the new ones, as a vector does.
TEST(SmallBytes, ResizeAcrossTheInlineRoomKeepsBytesAndZeroesNewOnes) {
  for (std::size_t from : {0u, 11u, 16u, 17u, 40u})
    for (std::size_t to : {0u, 5u, 16u, 17u, 64u}) {
      SmallBytes b;
      b = Counting(from);
      b.resize(to);
      std::vector<std::uint8_t> want = Counting(from);
      want.resize(to);
      EXPECT_EQ(b, want) << from << " -> " << to;
    }
}

TEST(SmallBytes, CopiesAndMovesOwnTheirBytes) {
  for (std::size_t n : {13u, 30u}) {
    SmallBytes a;
    a = Counting(n);
    SmallBytes copy(a);
    copy[0] = 99;
    EXPECT_EQ(a, Counting(n)) << n;

    SmallBytes moved(std::move(copy));
    EXPECT_EQ(moved[0], 99) << n;
    EXPECT_TRUE(copy.empty()) << n;  // NOLINT(bugprone-use-after-move): a moved-from list is empty

    SmallBytes target(3, 7);
    target = std::move(moved);
    EXPECT_EQ(target.size(), n);
    EXPECT_EQ(target[1], 2);
  }
}

// A part of its own bytes, from the heap and from the inline room.
TEST(SmallBytes, AssigningFromItsOwnBytesKeepsThem) {
  for (std::size_t n : {14u, 40u}) {
    SmallBytes b;
    b = Counting(n);
    b.assign(b.begin() + 2, b.begin() + n - 1);
    const std::vector<std::uint8_t> all = Counting(n);
    EXPECT_EQ(b, std::vector<std::uint8_t>(all.begin() + 2, all.end() - 1)) << n;
  }
}

}  // namespace
