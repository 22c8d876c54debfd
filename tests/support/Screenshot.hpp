#pragma once
// Reading a screenshot the program wrote (--screenshot, the F12 key).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Png.hpp"

namespace testsupport {

// The 640 x 480 pixels of a screenshot as 0x00RRGGBB; a file that cannot be
// read or has another size fails the test and gives a black screen, so that
// the pixels can still be indexed.
inline std::vector<std::uint32_t> ReadScreenshot(const std::filesystem::path& png) {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  std::string error;
  EXPECT_TRUE(platform::ReadPng(png.string(), pixels, w, h, error)) << png << ": " << error;
  EXPECT_EQ(w * h, 640 * 480) << png;
  if (w != 640 || h != 480) pixels.assign(640 * 480, 0);
  return pixels;
}

// The pixel at (x, y) of a screenshot read by ReadScreenshot.
inline std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * 640 + x)];
}

// How many pixels differ between two screenshots inside the rectangle from
// (left, top) up to (right, bottom), and how many outside it.
struct ChangedPixels {
  int inside = 0, outside = 0;
};
inline ChangedPixels CountChangedPixels(const std::vector<std::uint32_t>& before,
                                        const std::vector<std::uint32_t>& after, int left, int top, int right,
                                        int bottom) {
  ChangedPixels changed;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (PixelAt(before, x, y) == PixelAt(after, x, y)) continue;
      ++(x >= left && x < right && y >= top && y < bottom ? changed.inside : changed.outside);
    }
  return changed;
}

}  // namespace testsupport
