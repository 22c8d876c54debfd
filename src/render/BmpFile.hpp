#pragma once
// Windows bitmap files (.bmp): 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, with bit fields, or run-length encoded (RLE4, RLE8), stored
// bottom-up or top-down. Pictures come from strangers, so every header value is
// checked before anything is allocated or read: a damaged file gives an error
// text, never a crash or a huge allocation.
#include <cstdint>
#include <string>
#include <vector>

struct RGBQUAD {
  std::uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

// A decoded bitmap, top row first.
struct Bitmap {
  int nWidth = 0;
  int nHeight = 0;
  int nBitCount = 0;                 // the file's bits per pixel
  std::vector<RGBQUAD> colours;      // the colour table (paletted files)
  std::vector<std::uint8_t> indices; // colour-table index per pixel (paletted files only)
  std::vector<std::uint32_t> pixels; // 0x00RRGGBB per pixel (every file)

  bool Paletted() const { return nBitCount <= 8; }
  std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

// Largest picture accepted: a side of 16384 pixels and 16 million pixels in all.
constexpr int kMaxBitmapSide = 16384;
constexpr std::int64_t kMaxBitmapPixels = 16 * 1024 * 1024;

// Decodes a whole file held in memory. False with a reason in `error`.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error);
// Reads and decodes a file on disk (a real path, already resolved).
bool LoadBmpFile(const std::string& path, Bitmap& out, std::string& error);
// Loads a bitmap named by the game ("bmp\Block.bmp") through the game path
// resolver.
bool LoadGameBitmap(const std::string& gamePath, Bitmap& out, std::string& error);

// Encodes an uncompressed bottom-up bitmap: 8 bits with the colour table when
// `indices` are given, otherwise 24 bits (used by tests and tools).
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap);
