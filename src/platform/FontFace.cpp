/*
 * Finds a font file for a face name with fontconfig and draws its glyphs with FreeType. Both
 * libraries are set up once, on first use, and share one mutex. Config also loads rules that send
 * Windows Japanese face names to installed IPA faces. Open matches the family to a file and opens
 * it at the requested cell size. It also opens the file matched for IPAGothic as a fallback when
 * that is a different file. Has, Advance and Render ask Impl::Pick which face holds a code point.
 */
#include "platform/FontFace.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig leaves a few bytes of its system configuration parsing
// unreachable (a leak inside the library); sanitizer builds do not count it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Nor does it list the suppression at exit: the tools' output (JSON on the
// terminal) stays what the normal build prints.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace platform {
namespace {

// Windows Japanese faces and the installed faces that stand in for them.
// fontconfig alone sends these names to a Latin font.
constexpr const char* kAliasRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>ＭＳ ゴシック</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias binding="strong"><family>MS Gothic</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ Ｐゴシック</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="strong"><family>MS PGothic</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="strong"><family>MS UI Gothic</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="strong"><family>メイリオ</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="strong"><family>Meiryo</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ 明朝</family><prefer><family>IPAMincho</family></prefer></alias>
  <alias binding="strong"><family>MS Mincho</family><prefer><family>IPAMincho</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ Ｐ明朝</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="strong"><family>MS PMincho</family><prefer><family>IPAPMincho</family></prefer></alias>
</fontconfig>
)";

// The HG faces carry their kind in their name.
std::string AliasByName(const std::string& family) {
  // Only names starting with HG are mapped; others return empty and MatchLocked then uses the
  // family name as given. An HGP prefix picks the proportional IPA face.
  if (family.rfind("HG", 0) != 0) return {};
  bool proportional = family.rfind("HGP", 0) == 0;
  // A name holding any of these four substrings maps to Mincho and every other HG name to Gothic,
  // so an HGP name holding none of them yields IPAPGothic.
  if (family.find("明朝") != std::string::npos || family.find("教科書") != std::string::npos ||
      family.find("楷書") != std::string::npos || family.find("行書") != std::string::npos)
    return proportional ? "IPAPMincho" : "IPAMincho";
  return proportional ? "IPAPGothic" : "IPAGothic";
}

// Taken by FindFontFile, FontFace::Open and Impl's destructor; MatchLocked and OpenFace expect
// their caller to hold it.
std::mutex gMutex;  // fontconfig configuration and the FreeType library

FcConfig* Config() {
  // Built once; if loading fails, config stays null for good and every match returns empty. The
  // alias rules are added to the loaded configuration without reporting parse problems.
  static FcConfig* config = [] {
    FcConfig* c = FcInitLoadConfigAndFonts();
    if (c) FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kAliasRules), FcFalse);
    return c;
  }();
  return config;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    // A failed init stays null, and OpenFace then never returns a face.
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

std::string MatchLocked(const std::string& family) {
  FcConfig* config = Config();
  if (!config) return {};
  std::string name = AliasByName(family);
  if (name.empty()) name = family;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // Faces without a rule: prefer one that can show Japanese text.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Configuration substitution, where the loaded alias rules apply, must run before
  // FcDefaultSubstitute fills in defaults, and both before FcFontMatch.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    // Distribution links (fonts-japanese-gothic.ttf) name the real file.
    std::error_code ec;
    // canonical resolves every link on the path; if it fails, the path fontconfig gave is kept.
    std::filesystem::path real = std::filesystem::canonical(reinterpret_cast<char*>(path), ec);
    file = ec ? std::string(reinterpret_cast<char*>(path)) : real.string();
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

FT_Face OpenFace(const std::string& file, int pixelHeight, int pixelWidth) {
  FT_Library library = Library();
  FT_Face face = nullptr;
  // No match (empty file) gives no face, the same as a file FreeType cannot open.
  if (!library || file.empty() || FT_New_Face(library, file.c_str(), 0, &face) != 0) return nullptr;
  // The Unicode charmap lets char32_t code points go straight to FT_Get_Char_Index.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // Windows font heights name the whole cell (ascent plus descent).
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  // Sizes are in 26.6 fixed point, so a pixelHeight of 16 becomes 1024. A width of 0 makes the
  // horizontal scale follow the vertical one.
  request.height = static_cast<FT_Long>(pixelHeight) << 6;
  request.width = static_cast<FT_Long>(pixelWidth) << 6;
  if (FT_Request_Size(face, &request) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
  FT_Face fallback = nullptr;
  int ascender = 0;

  ~Impl() {
    std::lock_guard lock(gMutex);
    if (face) FT_Done_Face(face);
    if (fallback) FT_Done_Face(fallback);
  }
  // The face that holds `code`, and its glyph index.
  FT_Face Pick(char32_t code, FT_UInt& index) const {
    // Index 0 means the face lacks the code point. Only then is the fallback asked; if it lacks
    // the code point too, the main face and index 0 are returned.
    index = FT_Get_Char_Index(face, code);
    if (index == 0 && fallback) {
      FT_UInt other = FT_Get_Char_Index(fallback, code);
      if (other != 0) {
        index = other;
        return fallback;
      }
    }
    return face;
  }
};

std::string FindFontFile(const std::string& family) {
  std::lock_guard lock(gMutex);
  return MatchLocked(family);
}

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string file) : impl_(std::move(impl)), file_(std::move(file)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& family, int pixelHeight, int pixelWidth,
                                         std::string& error) {
  // Width 0 is allowed (see OpenFace); the height must be positive.
  if (pixelHeight <= 0 || pixelWidth < 0) {
    error = "bad font size";
    return nullptr;
  }
  std::lock_guard lock(gMutex);
  std::string file = MatchLocked(family);
  auto impl = std::make_unique<Impl>();
  impl->face = OpenFace(file, pixelHeight, pixelWidth);
  if (!impl->face) {
    error = file.empty() ? "no font found for the face" : "FreeType cannot open " + file;
    return nullptr;
  }
  std::string gothic = MatchLocked("IPAGothic");
  // The fallback is left out when IPAGothic matches the main face's own file. If it fails to open,
  // the face works without it.
  if (!gothic.empty() && gothic != file) impl->fallback = OpenFace(gothic, pixelHeight, pixelWidth);
  // Rounds 26.6 to whole pixels, half up: an ascender of 1000 gives (1000+32)>>6 = 16.
  impl->ascender = static_cast<int>((impl->face->size->metrics.ascender + 32) >> 6);
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl), file));
}

bool FontFace::Has(char32_t code) const {
  FT_UInt index = 0;
  impl_->Pick(code, index);
  return index != 0;
}

int FontFace::Advance(char32_t code) {
  FT_UInt index = 0;
  FT_Face face = impl_->Pick(code, index);
  // Advance is measured with the monochrome hinting target; a load error gives 0.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return 0;
  return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

bool FontFace::Render(char32_t code, bool mono, GlyphImage& out) {
  FT_UInt index = 0;
  FT_Face face = impl_->Pick(code, index);
  FT_Int32 flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, index, flags) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = slot->bitmap_left;
  // top counts rows down from the cell's top, while bitmap_top counts up from the baseline. With
  // ascender 16 and bitmap_top 12, the glyph starts 4 rows down.
  out.top = impl_->ascender - slot->bitmap_top;
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, the stored bytes per row, which can exceed the width.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::uint8_t* dst = &out.coverage[static_cast<std::size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels are packed per byte, high bit first. For x = 10 this reads bit 0x20 of byte
        // 1.
        dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else {
        // Gray coverage is kept as 0 to 255 unless mono asks for a threshold at 128.
        dst[x] = mono ? (row[x] >= 128 ? 255 : 0) : row[x];
      }
    }
  }
  return true;
}

}  // namespace platform
