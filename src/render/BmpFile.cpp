/*
 * Decodes Windows bitmap bytes into a Bitmap with one 0x00RRGGBB value per pixel (and colour-table
 * indices for paletted files), and encodes a Bitmap back into an uncompressed file. Decoder::Run
 * reads the file and info headers and checks every size, offset and count against the buffer
 * before anything is resized or read. It then picks the channel masks and colour table and hands
 * the pixel data to Uncompressed or RunLength, which write indices (paletted) or pixels. Run
 * finally maps the indices through the table. DecodeBmp wraps Run and empties the output on
 * failure; LoadBmpFile and LoadGameBitmap only add file reading and path resolution in front of
 * it.
 */
#include "render/BmpFile.hpp"

#include <bit>
#include <cstring>

#include "core/FileRead.hpp"
#include "data/GamePath.hpp"

namespace {

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// Little-endian reads; callers must already have checked that 2 or 4 bytes remain. In U32 the top
// byte is cast before its shift, so bit 31 is not shifted through a signed int.
std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One colour channel described by a bit mask, widened to 0..255.
struct Channel {
  int shift = 0;
  std::uint32_t max = 0;  // the mask shifted down

  explicit Channel(std::uint32_t mask = 0) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    max = mask >> shift;
  }
  std::uint32_t Get(std::uint32_t pixel) const {
    if (max == 0) return 0;
    return (((pixel >> shift) & max) * 255 + max / 2) / max;
  }
};

// Holds the input buffer and writes into the caller's Bitmap and error text. Run must set the
// width, height and bit count and size indices and pixels before either pixel reader runs.
struct Decoder {
  const std::uint8_t* data;
  std::size_t size;
  Bitmap& out;
  std::string& error;

  bool Fail(const char* why) {
    error = why;
    return false;
  }

  // PutIndex does no bounds check: Uncompressed stays inside by its loops, and RunLength's put
  // drops out-of-range positions first.
  void PutIndex(int x, int y, std::uint8_t index) {
    std::size_t at = static_cast<std::size_t>(y) * out.nWidth + x;
    out.indices[at] = index;
  }

  // Rows in the file run bottom-up unless the height was negative.
  int ImageRow(int fileRow, bool topDown) const { return topDown ? fileRow : out.nHeight - 1 - fileRow; }

  bool Uncompressed(std::size_t offset, bool topDown, const Channel* masks) {
    const int bits = out.nBitCount;
    // File rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) /
    // 32 * 4 = 12 bytes, 9 of them used. The whole block is checked at once, written as a
    // subtraction so the sum cannot wrap.
    std::size_t rowBytes = ((static_cast<std::size_t>(out.nWidth) * bits + 31) / 32) * 4;
    if (offset > size || rowBytes * static_cast<std::size_t>(out.nHeight) > size - offset)
      return Fail("pixel data runs past the end of the file");
    for (int r = 0; r < out.nHeight; ++r) {
      const std::uint8_t* row = data + offset + rowBytes * r;
      int y = ImageRow(r, topDown);
      std::uint32_t* dst = &out.pixels[static_cast<std::size_t>(y) * out.nWidth];
      for (int x = 0; x < out.nWidth; ++x) {
        switch (bits) {
          // Sub-byte pixels are packed leftmost first: at 1 bit, x = 10 is bit 5 of byte 1; at 4
          // bits, even x takes the high nibble. These depths fill only indices; Run turns them
          // into colours afterwards.
          case 1: PutIndex(x, y, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
          case 4: PutIndex(x, y, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
          case 8: PutIndex(x, y, row[x]); break;
          case 16: {
            std::uint32_t v = U16(row + 2 * x);
            dst[x] = masks[0].Get(v) << 16 | masks[1].Get(v) << 8 | masks[2].Get(v);
            break;
          }
          // 24-bit pixels are stored blue, green, red.
          case 24: dst[x] = row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]; break;
          case 32: {
            std::uint32_t v = U32(row + 4 * x);
            dst[x] = masks[0].Get(v) << 16 | masks[1].Get(v) << 8 | masks[2].Get(v);
            break;
          }
        }
      }
    }
    return true;
  }

  // RLE8 and RLE4: runs and literal stretches, with end-of-line, end-of-bitmap
  // and delta escapes. Pixels that would land outside the picture are dropped;
  // data that ends without an end-of-bitmap mark ends the picture there.
  bool RunLength(std::size_t offset, bool four) {
    if (offset > size) return Fail("pixel data starts past the end of the file");
    std::size_t p = offset;
    int x = 0, r = 0;
    auto put = [&](std::uint8_t index) {
      if (x < out.nWidth && r < out.nHeight) PutIndex(x, ImageRow(r, false), index);
      ++x;
    };
    // Each command needs two bytes. The loop also stops once the row passes the last, so an
    // end-of-line or delta beyond the picture ends decoding without an error.
    while (p + 1 < size && r < out.nHeight) {
      std::uint8_t count = data[p], value = data[p + 1];
      p += 2;
      if (count > 0) {
        // A run repeats value count times; under RLE4 it alternates the high and low nibble, so
        // count 3 with 0x12 gives 1, 2, 1.
        for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
        continue;
      }
      if (value == 0) {
        x = 0;
        ++r;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        // The delta offsets are unsigned bytes, so they only move right and to later file rows; a
        // delta cut off by the end of the data ends the picture.
        if (p + 1 >= size) break;
        x += data[p];
        r += data[p + 1];
        p += 2;
      } else {
        // Literal mode: value pixels follow, two per byte under RLE4, and the stretch is padded to
        // an even byte count: 5 RLE4 pixels take 3 bytes and the read skips 4.
        std::size_t bytes = four ? (value + 1) / 2 : value;
        if (p + bytes > size) return Fail("run-length data runs past the end of the file");
        for (int i = 0; i < value; ++i) {
          std::uint8_t b = data[p + (four ? i / 2 : i)];
          put(four ? ((i & 1) ? b & 15 : b >> 4) : b);
        }
        p += bytes + (bytes & 1);
      }
    }
    return true;
  }

  bool Run() {
    // 26 bytes is the 14-byte file header plus the smallest (12-byte) info header.
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return Fail("not a bitmap file");
    std::uint32_t offBits = U32(data + 10);
    const std::uint8_t* h = data + 14;
    std::uint32_t headerSize = U32(h);
    // The header must fit in the file after the file header. Only 12 selects the short form; any
    // size of 40 or more is read as the long form, and sizes from 13 to 39 are rejected below.
    if (headerSize < 12 || headerSize > size - 14) return Fail("damaged bitmap header");
    std::int64_t width, height;
    std::uint32_t planes, bits, compression = BI_RGB, clrUsed = 0;
    bool core = headerSize < 40;
    if (core) {
      if (headerSize != 12) return Fail("damaged bitmap header");
      // The short form gives 16-bit sizes, the long form 32-bit; both are read signed, as a
      // negative height marks top-down rows.
      width = static_cast<std::int16_t>(U16(h + 4));
      height = static_cast<std::int16_t>(U16(h + 6));
      planes = U16(h + 8);
      bits = U16(h + 10);
    } else {
      width = static_cast<std::int32_t>(U32(h + 4));
      height = static_cast<std::int32_t>(U32(h + 8));
      planes = U16(h + 12);
      bits = U16(h + 14);
      compression = U32(h + 16);
      clrUsed = U32(h + 32);
    }
    if (planes != 1) return Fail("bitmap header gives a plane count other than 1");
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return Fail("bitmap has no pixels");
    // The product is taken in 64 bits, so two sides of 16384 give 268435456 and are refused
    // without overflow.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
      return Fail("bitmap is too large");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
      return Fail("unsupported bits per pixel");

    Channel masks[3];
    switch (compression) {
      case BI_RGB:
        // Without bit fields, 16 bits is read as 5-5-5 and 32 bits as 8-8-8.
        if (bits == 16) masks[0] = Channel(0x7C00), masks[1] = Channel(0x03E0), masks[2] = Channel(0x001F);
        if (bits == 32) masks[0] = Channel(0xFF0000), masks[1] = Channel(0xFF00), masks[2] = Channel(0xFF);
        break;
      case BI_RLE8:
        if (bits != 8) return Fail("RLE8 needs 8 bits per pixel");
        break;
      case BI_RLE4:
        if (bits != 4) return Fail("RLE4 needs 4 bits per pixel");
        break;
      case BI_BITFIELDS:
      case BI_ALPHABITFIELDS: {
        if (bits != 16 && bits != 32) return Fail("bit fields need 16 or 32 bits per pixel");
        // The masks follow a 40-byte header, or sit inside a larger one.
        if (14 + 40 + 12 > size) return Fail("bit-field masks run past the end of the file");
        // The masks are read at offset 40 of the info header whatever its size; the size check
        // just above covers those 12 bytes.
        const std::uint8_t* m = h + 40;
        for (int i = 0; i < 3; ++i) masks[i] = Channel(U32(m + 4 * i));
        break;
      }
      default:
        return Fail("unsupported compression");
    }
    // RunLength always lays rows out bottom-up, so a top-down run-length file is refused rather
    // than drawn upside down.
    if ((compression == BI_RLE8 || compression == BI_RLE4) && topDown)
      return Fail("a run-length bitmap cannot be top-down");

    out.nWidth = static_cast<int>(width);
    out.nHeight = static_cast<int>(height);
    out.nBitCount = static_cast<int>(bits);

    // The colour table follows the header (and the masks of a 40-byte header).
    std::size_t tablePos = 14 + headerSize;
    // After a 40-byte header the three masks (four with alpha) sit between header and table;
    // larger headers already contain them.
    if (!core && headerSize == 40 && compression == BI_BITFIELDS) tablePos += 12;
    if (!core && headerSize == 40 && compression == BI_ALPHABITFIELDS) tablePos += 16;
    if (bits <= 8) {
      std::uint32_t full = 1u << bits;
      // A clrUsed of 0 or above 2^bits means the full table (256 entries at 8 bits). Short-form
      // entries are 3 bytes, long-form ones 4 with an unused byte.
      std::uint32_t count = clrUsed == 0 || clrUsed > full ? full : clrUsed;
      std::size_t entry = core ? 3 : 4;
      if (tablePos + count * entry > size) return Fail("colour table runs past the end of the file");
      out.colours.resize(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* c = data + tablePos + i * entry;
        out.colours[i].rgbBlue = c[0];
        out.colours[i].rgbGreen = c[1];
        out.colours[i].rgbRed = c[2];
      }
      tablePos += count * entry;
    }
    // A zero or impossible offset means the pixels follow the table directly.
    std::size_t offset = offBits >= 14 + headerSize && offBits < size ? offBits : tablePos;

    // Both arrays start zeroed, so a paletted pixel that run-length data skips or never reaches
    // keeps index 0 and shows table entry 0. The count cannot overflow after the size limits
    // above.
    std::size_t count = static_cast<std::size_t>(out.nWidth) * out.nHeight;
    out.pixels.assign(count, 0);
    if (bits <= 8) out.indices.assign(count, 0);
    bool ok = compression == BI_RLE8   ? RunLength(offset, false)
              : compression == BI_RLE4 ? RunLength(offset, true)
                                       : Uncompressed(offset, topDown, masks);
    if (!ok) return false;
    if (bits <= 8) {
      // An index beyond the table shows black.
      for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t index = out.indices[i];
        if (index < out.colours.size()) {
          const RGBQUAD& c = out.colours[index];
          // Table entries are packed into the same 0x00RRGGBB layout the other depths produce.
          out.pixels[i] = c.rgbRed << 16 | c.rgbGreen << 8 | c.rgbBlue;
        }
      }
    }
    return true;
  }
};

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

// The output is reset before decoding and again on failure, so a false return always leaves an
// empty Bitmap with the reason in error.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error) {
  out = Bitmap{};
  Decoder d{data, size, out, error};
  if (d.Run()) return true;
  out = Bitmap{};
  return false;
}

bool LoadBmpFile(const std::string& path, Bitmap& out, std::string& error) {
  std::string bytes;
  // Every read failure gives the same text; the reason ReadWholeFile failed is not passed on.
  if (!ReadWholeFile(path, FileKind::Picture, bytes)) {
    error = "cannot read the file (missing, unreadable or too large for a picture)";
    return false;
  }
  return DecodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, error);
}

// A name the resolver cannot place fails before any file is opened.
bool LoadGameBitmap(const std::string& gamePath, Bitmap& out, std::string& error) {
  auto path = ResolveGamePath(gamePath);
  if (!path) {
    error = "file not found";
    return false;
  }
  return LoadBmpFile(*path, out, error);
}

// Writes the 14-byte file header, a 40-byte info header with a positive height (bottom-up rows),
// the table as 4-byte blue-green-red-zero entries, then the rows from the last picture row upward,
// each padded to rowBytes.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap) {
  bool paletted = !bitmap.indices.empty();
  int bits = paletted ? 8 : 24;
  std::size_t rowBytes = ((static_cast<std::size_t>(bitmap.nWidth) * bits + 31) / 32) * 4;
  std::uint32_t table = paletted ? static_cast<std::uint32_t>(bitmap.colours.size()) * 4 : 0;
  std::uint32_t offset = 14 + 40 + table;
  std::vector<std::uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  // The file size is the header and table offset plus the padded pixel rows.
  Put32(v, offset + static_cast<std::uint32_t>(rowBytes * bitmap.nHeight));
  Put32(v, 0);
  Put32(v, offset);
  Put32(v, 40);
  Put32(v, static_cast<std::uint32_t>(bitmap.nWidth));
  Put32(v, static_cast<std::uint32_t>(bitmap.nHeight));
  Put16(v, 1);
  Put16(v, bits);
  Put32(v, BI_RGB);
  Put32(v, static_cast<std::uint32_t>(rowBytes * bitmap.nHeight));
  // 2835 pixels per metre on both axes, about 72 dots per inch.
  Put32(v, 2835);
  Put32(v, 2835);
  // The table size is stated, so a reader takes exactly the entries written.
  Put32(v, paletted ? static_cast<std::uint32_t>(bitmap.colours.size()) : 0);
  Put32(v, 0);
  for (const RGBQUAD& c : (paletted ? bitmap.colours : std::vector<RGBQUAD>{})) {
    v.push_back(c.rgbBlue);
    v.push_back(c.rgbGreen);
    v.push_back(c.rgbRed);
    v.push_back(0);
  }
  for (int y = bitmap.nHeight - 1; y >= 0; --y) {
    std::size_t start = v.size();
    for (int x = 0; x < bitmap.nWidth; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * bitmap.nWidth + x;
      if (paletted) {
        v.push_back(bitmap.indices[i]);
      } else {
        std::uint32_t p = bitmap.pixels[i];
        v.push_back(p & 0xFF);
        v.push_back((p >> 8) & 0xFF);
        v.push_back((p >> 16) & 0xFF);
      }
    }
    // Zero padding brings each row up to its multiple of 4 bytes.
    v.resize(start + rowBytes, 0);
  }
  return v;
}
