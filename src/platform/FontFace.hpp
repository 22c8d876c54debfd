#pragma once
// Font faces: a Windows family name ("ＭＳ Ｐゴシック", "Arial") is mapped to an
// installed font through fontconfig, with our own alias rules for the Japanese
// Windows faces, and rendered glyph by glyph with FreeType.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One rendered character. The bitmap's top-left corner lies at
// (pen x + left, cell top + top), where the cell top is the line's top.
struct GlyphImage {
  int width = 0, height = 0;
  int left = 0, top = 0;
  int advance = 0;                     // pixels to the next pen position
  std::vector<std::uint8_t> coverage;  // width x height, 0..255 (0 or 255 when monochrome)
};

// The font file fontconfig chooses for a family name (UTF-8), with our alias
// rules applied; empty when none is found.
std::string FindFontFile(const std::string& family);

class FontFace {
 public:
  // A face of `family` at a character height in pixels (the line's full
  // height, ascent plus descent) and a width (0 = the face's own proportion).
  // Characters the face lacks come from IPA Gothic when that is installed.
  static std::unique_ptr<FontFace> Open(const std::string& family, int pixelHeight, int pixelWidth,
                                        std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The file the face was loaded from.
  const std::string& File() const { return file_; }
  // Renders `code`; monochrome gives coverage 0 or 255 only. A character
  // that no face holds renders as the face's missing-glyph box.
  bool Render(char32_t code, bool mono, GlyphImage& out);
  // The advance of `code` in pixels.
  int Advance(char32_t code);
  // Whether the face (or its fallback) holds `code`.
  bool Has(char32_t code) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl, std::string file);
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace platform
