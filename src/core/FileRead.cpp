/*
 * Keeps a size cap for each kind of game file. It reads a file whole under its cap, or checks a
 * file's kind and size before it is streamed. A refusal gets one report line naming the disk path,
 * whether it is for size, for not being a regular file, or for lying beyond a link out of the game
 * folder.
 */
#include "core/FileRead.hpp"

#include "core/Log.hpp"
#include "platform/Files.hpp"

namespace {
// The caps are whole multiples of this; e.g. 65 * kMiB is 68157440 bytes.
constexpr std::uint64_t kMiB = 1024 * 1024;

void ReportTooLarge(const std::string& path, FileKind kind, std::uint64_t size) {
  LogReport("%s: refused: %llu bytes, more than a %s may have (%llu)", path.c_str(),
            static_cast<unsigned long long>(size), FileKindName(kind),
            static_cast<unsigned long long>(MaxFileBytes(kind)));
}

void ReportRefused(const std::string& path, platform::ReadStatus status) {
  LogReport("%s: %s", path.c_str(), platform::ReadStatusText(status));
}
}  // namespace

std::uint64_t MaxFileBytes(FileKind kind) {
  switch (kind) {
    case FileKind::PlayerFile: return 16 * kMiB;
    case FileKind::Database: return 64 * kMiB;
    case FileKind::Stage: return 1024 * kMiB;
    case FileKind::CommonPalette: return 256 * kMiB;
    case FileKind::Picture: return 65 * kMiB;  // 16 M pixels of 4 bytes, and headers
    case FileKind::Wave: return 256 * kMiB;
    case FileKind::Midi: return 16 * kMiB;
    case FileKind::Ogg: return 1024 * kMiB;
    case FileKind::Settings: return 1 * kMiB;
    case FileKind::InputScript: return 64 * kMiB;
    case FileKind::DataJson: return 8192 * kMiB;
  }
  // A value outside the listed kinds gets a cap of 0.
  return 0;
}

const char* FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::PlayerFile: return "player file";
    case FileKind::Database: return "database file";
    case FileKind::Stage: return "stage file";
    case FileKind::CommonPalette: return "common palette file";
    case FileKind::Picture: return "picture file";
    case FileKind::Wave: return "wave file";
    case FileKind::Midi: return "MIDI file";
    case FileKind::Ogg: return "Ogg file";
    case FileKind::Settings: return "settings file";
    case FileKind::InputScript: return "input script";
    case FileKind::DataJson: return "data file in JSON";
  }
  return "file";
}

bool ReadWholeFile(const std::string& diskPath, FileKind kind, std::string& bytes) {
  std::uint64_t size = 0;
  // The size filled in by ReadFileCapped is the one the too-large report shows.
  switch (platform::ReadStatus status = platform::ReadFileCapped(diskPath, MaxFileBytes(kind), bytes, size)) {
    case platform::ReadStatus::Ok: return true;
    case platform::ReadStatus::TooLarge: ReportTooLarge(diskPath, kind, size); return false;
    case platform::ReadStatus::NotRegular:
    case platform::ReadStatus::Refused: ReportRefused(diskPath, status); return false;
    // Any other status fails without a line here.
    default: return false;
  }
}

// Besides the size, a file that is no regular file (a FIFO would block the
// stream that reads it) or lies beyond a link out of the game folder is
// refused with a report line; a missing file is left to the stream's own
// message.
bool FileSizeAllowed(const std::string& diskPath, FileKind kind) {
  platform::ReadStatus status = platform::ReadStatus::Failed;
  auto file = platform::ReadOnlyFile::Open(diskPath, status);
  if (!file) {
    // Open failures other than these return true, so the stream that opens the file later reports
    // them itself.
    if (status != platform::ReadStatus::NotRegular && status != platform::ReadStatus::Refused) return true;
    ReportRefused(diskPath, status);
    return false;
  }
  // A file exactly at the cap passes; e.g. an Ogg file may be up to 1024 MiB.
  if (file->Size() <= MaxFileBytes(kind)) return true;
  ReportTooLarge(diskPath, kind, file->Size());
  return false;
}
