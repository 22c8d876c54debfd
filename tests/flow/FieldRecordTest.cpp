// Records read and written straight from their field visitor give the same
// bytes and values as the registered framing, including its rules for counts
// the record does not have.
#include <gtest/gtest.h>

#include "data/DataFixtures.hpp"
#include "flow/FieldRecord.hpp"

using datatest::Bytes;

namespace {

// One int, a block of two 16-bit values and two texts; files before version
// 100 lack the short block.
struct Visited : cFieldRecord {
  std::int32_t n = 5;
  std::int16_t pair[2] = {1, 2};
  std::string a = "ab", b;
  template <class V>
  void VisitFields(int v, V&& f) {
    f("n", n);
    if (v >= 100) f("pair", pair);
    f("a", a);
    f("b", b);
  }
  TARVIK_REGISTER_BY_VISIT
};

TEST(FieldRecord, WritesAndReadsAsTheFraming) {
  Visited v;
  v.n = 9;
  v.pair[1] = -3;
  v.b = "zz";
  std::string file = datatest::WriteBytes(v);
  EXPECT_EQ(file, Bytes().I32(828).I32(2).I32(9).I16(1).I16(-3).I32(2).Text("ab").Text("zz").str());
  Visited back;
  ASSERT_TRUE(datatest::ReadBytes(back, file));
  EXPECT_EQ(back.n, 9);
  EXPECT_EQ(back.pair[1], -3);
  EXPECT_EQ(back.b, "zz");
}

TEST(FieldRecord, CountsAndDamage) {
  struct Case {
    const char* what;
    std::string file;
    bool ok;
    std::int32_t n;
    std::int16_t pair1;
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      // An older file without the short block: it keeps its default.
      {"older", Bytes().I32(99).I32(1).I32(4).I32(2).Text("x").Text("y").str(), true, 4, 2, "x", "y"},
      // Fewer blocks and texts than registered: the rest keep their values.
      {"fewer", Bytes().I32(828).I32(1).I32(4).I32(1).Text("x").str(), true, 4, 2, "x", ""},
      // Extra blocks and texts land in block 0 and text 0.
      {"extra", Bytes().I32(828).I32(3).I32(1).I16(2).I16(3).I32(4).I32(3).Text("a").Text("b").Text("c").str(),
       true, 4, 3, "c", "b"},
      {"carriage returns", Bytes().I32(828).I32(0).I32(1).Text("p\r\nq").str(), true, 5, 2, "p\nq", ""},
      {"negative blocks", Bytes().I32(828).I32(-1).str(), false, 0, 0, "", ""},
      {"negative texts", Bytes().I32(828).I32(0).I32(-2).str(), false, 0, 0, "", ""},
      {"cut in a block", Bytes().I32(828).I32(2).I32(4).I16(1).str(), false, 0, 0, "", ""},
      {"cut in a text", Bytes().I32(828).I32(0).I32(1).I32(9).str(), false, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    Visited v;
    EXPECT_EQ(datatest::ReadBytes(v, c.file, true), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(v.n, c.n) << c.what;
    EXPECT_EQ(v.pair[1], c.pair1) << c.what;
    EXPECT_EQ(v.a, c.a) << c.what;
    EXPECT_EQ(v.b, c.b) << c.what;
  }
}

}  // namespace
