// The bitmap reader: every layout it accepts, and damaged files it refuses.
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <cstring>

#include "render/BmpFile.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& v, std::uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void Put32(Bytes& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A file with a 40-byte header (or a 12-byte core header), an optional block
// after the header (masks, colour table) and the pixel bytes.
struct BmpLayout {
  int headerSize = 40;
  int width = 0, height = 0;
  int planes = 1;
  int bits = 8;
  int compression = 0;
  int clrUsed = 0;
  Bytes afterHeader;
  Bytes pixels;
  int offsetDelta = 0;  // added to the true pixel offset
};

Bytes Make(const BmpLayout& s) {
  Bytes v{'B', 'M'};
  std::uint32_t offset = 14 + s.headerSize + static_cast<std::uint32_t>(s.afterHeader.size());
  Put32(v, offset + static_cast<std::uint32_t>(s.pixels.size()));
  Put32(v, 0);
  Put32(v, offset + s.offsetDelta);
  if (s.headerSize == 12) {
    Put32(v, 12);
    Put16(v, s.width);
    Put16(v, s.height);
    Put16(v, s.planes);
    Put16(v, s.bits);
  } else {
    Put32(v, s.headerSize);
    Put32(v, static_cast<std::uint32_t>(s.width));
    Put32(v, static_cast<std::uint32_t>(s.height));
    Put16(v, s.planes);
    Put16(v, s.bits);
    Put32(v, s.compression);
    Put32(v, static_cast<std::uint32_t>(s.pixels.size()));
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, s.clrUsed);
    Put32(v, 0);
    v.resize(14 + s.headerSize, 0);
  }
  v.insert(v.end(), s.afterHeader.begin(), s.afterHeader.end());
  v.insert(v.end(), s.pixels.begin(), s.pixels.end());
  return v;
}

// Colour table entries (blue, green, red, 0): entry i is (10 i, 20 i, 30 i).
Bytes Table(int n, int entryBytes = 4) {
  Bytes t;
  for (int i = 0; i < n; ++i) {
    t.push_back(static_cast<std::uint8_t>(30 * i));
    t.push_back(static_cast<std::uint8_t>(20 * i));
    t.push_back(static_cast<std::uint8_t>(10 * i));
    if (entryBytes == 4) t.push_back(0);
  }
  return t;
}
std::uint32_t TableColour(int i) {
  return static_cast<std::uint32_t>((10 * i) & 0xFF) << 16 | ((20 * i) & 0xFF) << 8 | ((30 * i) & 0xFF);
}

struct GoodCase {
  const char* name;
  BmpLayout layout;
  int width, height;
  std::vector<std::uint32_t> pixels;   // expected 0x00RRGGBB, top row first
  std::vector<std::uint8_t> indices;   // expected indices (paletted files)
};

std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  {  // 1 bit, 3 x 2, bottom-up: file row 0 is the bottom row.
    BmpLayout s{.width = 3, .height = 2, .bits = 1, .afterHeader = Table(2), .pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}};
    cases.push_back({"1 bit bottom-up", s, 3, 2, {}, {0, 1, 0, 1, 0, 1}});
  }
  {  // 4 bits, 3 x 1, two entries used.
    BmpLayout s{.width = 3, .height = 1, .bits = 4, .clrUsed = 3, .afterHeader = Table(3), .pixels = {0x12, 0x00, 0, 0}};
    cases.push_back({"4 bits with a short table", s, 3, 1, {}, {1, 2, 0}});
  }
  {  // 8 bits top-down: the first file row is the top row.
    BmpLayout s{.width = 2, .height = -2, .bits = 8, .afterHeader = Table(256), .pixels = {1, 2, 0, 0, 3, 4, 0, 0}};
    cases.push_back({"8 bits top-down", s, 2, 2, {}, {1, 2, 3, 4}});
  }
  {  // 8 bits, core header with 3-byte table entries.
    BmpLayout s{.headerSize = 12, .width = 1, .height = 1, .bits = 8, .afterHeader = Table(256, 3), .pixels = {5, 0, 0, 0}};
    cases.push_back({"8 bits core header", s, 1, 1, {}, {5}});
  }
  {  // 16 bits plain: x1r5g5b5. 0x7C00 red, 0x03E0 green, 0x001F blue, 0x4210 = (16, 16, 16).
    BmpLayout s{.width = 4, .height = 1, .bits = 16, .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42}};
    cases.push_back({"16 bits 5-5-5", s, 4, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0x848484}, {}});
  }
  {  // 16 bits with bit fields 5-6-5: 0x07E0 is full green, 0x0400 is green 32 of 63.
    Bytes masks;
    Put32(masks, 0xF800);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
    BmpLayout s{.width = 2, .height = 1, .bits = 16, .compression = 3, .afterHeader = masks, .pixels = {0xE0, 0x07, 0x00, 0x04}};
    cases.push_back({"16 bits bit fields 5-6-5", s, 2, 1, {0x00FF00, 0x008200}, {}});
  }
  {  // 24 bits, width 3: rows padded to 12 bytes; bottom-up.
    Bytes px = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    BmpLayout s{.width = 3, .height = 2, .bits = 24, .pixels = px};
    cases.push_back({"24 bits padded rows", s, 3, 2, {0x0C0B0A, 0x0F0E0D, 0x121110, 0x030201, 0x060504, 0x090807}, {}});
  }
  {  // 32 bits plain: the fourth byte is ignored.
    BmpLayout s{.width = 1, .height = 1, .bits = 32, .pixels = {0x30, 0x20, 0x10, 0x99}};
    cases.push_back({"32 bits plain", s, 1, 1, {0x102030}, {}});
  }
  {  // 32 bits bit fields in a V4-sized header: red in the low byte.
    // (the test writes the masks at header offset 40: red 0xFF, green 0xFF00, blue 0xFF0000)
    BmpLayout s{.headerSize = 108, .width = 1, .height = 1, .bits = 32, .compression = 3, .pixels = {0x11, 0x22, 0x33, 0}};
    cases.push_back({"32 bits bit fields in a large header", s, 1, 1, {0x112233}, {}});
  }
  {  // RLE8, 4 x 3, rows from the bottom: a run of three 7s, end of line; a literal
    // 1 2 4 (padded to an even length); a delta of (0, 1) to column 3 of the
    // top row; a 9 there, then two 8s past the right edge (dropped); end.
    Bytes px = {3, 7, 0, 0, 0, 3, 1, 2, 4, 0, 0, 2, 0, 1, 1, 9, 2, 8, 0, 1};
    BmpLayout s{.width = 4, .height = 3, .bits = 8, .compression = 1, .afterHeader = Table(256), .pixels = px};
    cases.push_back({"RLE8 runs, literals, delta", s, 4, 3, {}, {0, 0, 0, 9, 1, 2, 4, 0, 7, 7, 7, 0}});
  }
  {  // RLE4, 6 x 1: a run of 3 alternating 1 and 2, then a literal of 3 nibbles (3, 4, 5).
    Bytes px = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1};
    BmpLayout s{.width = 6, .height = 1, .bits = 4, .compression = 2, .afterHeader = Table(16), .pixels = px};
    cases.push_back({"RLE4 runs and literals", s, 6, 1, {}, {1, 2, 1, 3, 4, 5}});
  }
  return cases;
}

TEST(BmpFile, DecodesEveryLayout) {
  for (const GoodCase& c : GoodCases()) {
    SCOPED_TRACE(c.name);
    Bytes file = Make(c.layout);
    if (c.layout.headerSize == 108) {
      std::uint32_t m[3] = {0xFF, 0xFF00, 0xFF0000};
      std::memcpy(&file[14 + 40], m, sizeof m);
    }
    Bitmap bmp;
    std::string error;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), bmp, error)) << error;
    EXPECT_EQ(bmp.nWidth, c.width);
    EXPECT_EQ(bmp.nHeight, c.height);
    if (!c.indices.empty()) {
      EXPECT_EQ(bmp.indices, c.indices);
      ASSERT_EQ(bmp.pixels.size(), c.indices.size());
      for (std::size_t i = 0; i < c.indices.size(); ++i) EXPECT_EQ(bmp.pixels[i], TableColour(c.indices[i])) << i;
    } else {
      EXPECT_EQ(bmp.pixels, c.pixels);
      EXPECT_TRUE(bmp.indices.empty());
    }
  }
}

TEST(BmpFile, KeepsTheColourTable) {
  BmpLayout s{.width = 1, .height = 1, .bits = 8, .afterHeader = Table(256), .pixels = {0, 0, 0, 0}};
  Bytes file = Make(s);
  Bitmap bmp;
  std::string error;
  ASSERT_TRUE(DecodeBmp(file.data(), file.size(), bmp, error));
  ASSERT_EQ(bmp.colours.size(), 256u);
  EXPECT_EQ(bmp.colours[3].rgbRed, 30);
  EXPECT_EQ(bmp.colours[3].rgbGreen, 60);
  EXPECT_EQ(bmp.colours[3].rgbBlue, 90);
}

TEST(BmpFile, RefusesDamagedFiles) {
  struct Bad {
    const char* name;
    Bytes file;
  };
  BmpLayout ok{.width = 2, .height = 2, .bits = 24, .pixels = Bytes(16, 0)};
  auto with = [&](auto change) {
    BmpLayout s = ok;
    change(s);
    return Make(s);
  };
  Bytes notBm = Make(ok);
  notBm[0] = 'X';
  Bytes truncated = Make(ok);
  truncated.resize(truncated.size() - 1);
  Bytes headerPastEnd = Make(ok);
  headerPastEnd[14] = 0xFF;
  headerPastEnd[15] = 0xFF;
  std::vector<Bad> cases = {
      {"not a bitmap", notBm},
      {"too short", Bytes{'B', 'M', 0, 0}},
      {"header size past the end", headerPastEnd},
      {"zero planes", with([](BmpLayout& s) { s.planes = 0; })},
      {"zero width", with([](BmpLayout& s) { s.width = 0; })},
      {"huge width", with([](BmpLayout& s) { s.width = 0x7FFFFFFF; })},
      {"huge area", with([](BmpLayout& s) { s.width = 16384, s.height = 16384; })},
      {"most negative height", with([](BmpLayout& s) { s.height = static_cast<int>(0x80000000u); })},
      {"7 bits", with([](BmpLayout& s) { s.bits = 7; })},
      {"pixels past the end", truncated},
      {"offset past the end, data short", with([](BmpLayout& s) { s.offsetDelta = 1000; s.pixels.resize(8); })},
      {"RLE8 at 24 bits", with([](BmpLayout& s) { s.compression = 1; })},
      {"unknown compression", with([](BmpLayout& s) { s.compression = 4; })},
      {"top-down RLE", with([](BmpLayout& s) { s.bits = 8, s.compression = 1, s.height = -2, s.afterHeader = Table(256); })},
      {"colour table past the end", with([](BmpLayout& s) { s.bits = 8, s.afterHeader = Table(4), s.pixels.clear(); })},
      {"RLE literal past the end", with([](BmpLayout& s) {
         s.bits = 8, s.compression = 1, s.afterHeader = Table(256), s.pixels = {0, 40, 1, 2};
       })},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bmp;
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.file.data(), c.file.size(), bmp, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bmp.nWidth, 0);
    EXPECT_TRUE(bmp.pixels.empty());
  }
}

TEST(BmpFile, EncodedBitmapsReadBack) {
  Bitmap paletted;
  paletted.nWidth = 3;
  paletted.nHeight = 2;
  paletted.colours.resize(256);
  paletted.colours[7] = {1, 2, 3, 0};
  paletted.indices = {7, 0, 7, 0, 7, 0};
  Bytes file = EncodeBmp(paletted);
  Bitmap back;
  std::string error;
  ASSERT_TRUE(DecodeBmp(file.data(), file.size(), back, error)) << error;
  EXPECT_EQ(back.nBitCount, 8);
  EXPECT_EQ(back.indices, paletted.indices);
  EXPECT_EQ(back.pixels[0], 0x030201u);
}

}  // namespace
