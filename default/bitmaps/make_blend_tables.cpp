// Writes the blend tables of the default project:
//
//     make_blend_tables GAME_DIR
//
// reads GAME_DIR/bmp/plt/Palette.bmp and writes GAME_DIR/bmp/hbt/hbt00.dat to
// hbt23.dat, one per colour set: entry s + 256 d is the palette entry nearest
// to the mean of colours s and d in the palette of that colour set.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "render/BmpFile.hpp"
#include "render/Palette.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_blend_tables GAME_DIR\n");
    return 2;
  }
  std::filesystem::path game = argv[1];
  Bitmap bmp;
  std::string error;
  if (!LoadBmpFile((game / "bmp/plt/Palette.bmp").string(), bmp, error) || bmp.colours.size() < 256) {
    std::fprintf(stderr, "make_blend_tables: Palette.bmp: %s\n", error.empty() ? "no colour table" : error.c_str());
    return 1;
  }
  PALETTE base{};
  for (int i = 0; i < 256; ++i) base[i] = {bmp.colours[i].rgbRed, bmp.colours[i].rgbGreen, bmp.colours[i].rgbBlue, 0};
  std::filesystem::create_directories(game / "bmp/hbt");
  for (int n = 0; n < 24; ++n) {
    PALETTE pal = base;
    ApplyColorSet(pal, n);
    std::array<BYTE, 65536> table{};
    ComputeBlendTable(pal, table);
    char name[32];
    std::snprintf(name, sizeof name, "hbt%02d.dat", n);
    std::ofstream out(game / "bmp/hbt" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    if (!out) {
      std::fprintf(stderr, "make_blend_tables: cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
