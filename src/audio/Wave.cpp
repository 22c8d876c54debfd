#include "audio/Wave.hpp"

#include <cstring>
#include <optional>

#include "data/GamePath.hpp"
#include "core/FileRead.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

namespace {
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Chunk {
  size_t body = 0;  // offset of the chunk's data
  size_t size = 0;  // its size, cut to what the enclosing range really holds
  bool cut = false; // the stated size ran past the end
};

// Finds chunk `id` among the chunks of [begin, end). Sizes are 32-bit and
// untrusted: a chunk whose size runs past the end is cut there, and odd sizes
// skip their pad byte.
std::optional<Chunk> FindChunk(const std::vector<std::uint8_t>& f, size_t begin, size_t end, const char* id) {
  size_t at = begin;
  while (end >= 8 && at <= end - 8) {
    std::uint64_t size = Le32(&f[at + 4]);
    size_t body = at + 8;
    size_t avail = end - body;
    if (std::memcmp(&f[at], id, 4) == 0) {
      Chunk c;
      c.body = body;
      c.cut = size > avail;
      c.size = c.cut ? avail : static_cast<size_t>(size);
      return c;
    }
    std::uint64_t next = body + size + (size & 1);
    if (next > end) break;
    at = static_cast<size_t>(next);
  }
  return std::nullopt;
}
}  // namespace

bool ParseWave(const std::vector<std::uint8_t>& f, const std::string& name, WaveFormat& format,
               std::vector<std::uint8_t>& data) {
  const std::string shown = SjisToUtf8(name);
  // The RIFF form "WAVE" at the top of the file.
  auto riff = FindChunk(f, 0, f.size(), "RIFF");
  if (!riff || riff->size < 4 || std::memcmp(&f[riff->body], "WAVE", 4) != 0) {
    LogReport("%s の読み込みに失敗しました…\n不正なファイルです。", shown.c_str());
    return false;
  }
  size_t formBegin = riff->body + 4;
  size_t formEnd = riff->body + riff->size;
  auto fmt = FindChunk(f, formBegin, formEnd, "fmt ");
  if (!fmt) return false;
  // Only the plain 16-byte PCM header (or the 18-byte one with an empty
  // extension) is accepted; anything longer is an extended format.
  if (fmt->cut || fmt->size >= 19 || fmt->size < 16) {
    LogReport("%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。",
              shown.c_str());
    return false;
  }
  const std::uint8_t* p = &f[fmt->body];
  format.formatTag = Le16(p);
  format.channels = Le16(p + 2);
  format.samplesPerSec = static_cast<int>(Le32(p + 4) & 0x7FFFFFFF);
  format.avgBytesPerSec = static_cast<int>(Le32(p + 8) & 0x7FFFFFFF);
  format.blockAlign = Le16(p + 12);
  format.bitsPerSample = Le16(p + 14);
  if (format.formatTag != 1) {
    LogReport("%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。", shown.c_str());
    return false;
  }
  auto dataChunk = FindChunk(f, formBegin, formEnd, "data");
  if (!dataChunk || dataChunk->size == 0) return false;
  // A data chunk that claims more than the file holds keeps what is there.
  data.assign(f.begin() + static_cast<std::ptrdiff_t>(dataChunk->body),
              f.begin() + static_cast<std::ptrdiff_t>(dataChunk->body + dataChunk->size));
  return true;
}

bool DS_ReadWave(const std::string& file, WaveFormat& format, std::vector<std::uint8_t>& data) {
  auto path = ResolveGamePath(file);
  if (!path) return false;
  std::string bytes;
  if (!ReadWholeFile(*path, FileKind::Wave, bytes)) return false;
  const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
  return ParseWave(image, file, format, data);
}
