/*
 * Reads game files as the player would and turns each refusal into a finding. ReportCapture
 * installs a listener that gathers report lines until Take hands them over, so each step can claim
 * the messages its own calls produced. GameFiles::Find and Read resolve game paths and record each
 * found disk path in used_. Read then reports case and separator differences and reads the file
 * under its kind's size cap, and Check decodes what Read returns as a picture, wave or music.
 * Shown and DiskShown turn Shift_JIS game paths and disk paths into UTF-8 for messages.
 */
#include "GameFiles.hpp"

#include <cstdint>
#include <filesystem>

#include "audio/Smf.hpp"
#include "audio/Wave.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "platform/Files.hpp"
#include "platform/OggDecoder.hpp"
#include "render/BmpFile.hpp"

namespace fs = std::filesystem;

ReportCapture::ReportCapture() {
  // Lines are joined by single spaces until Take; the listener holds `this`, and the destructor
  // removes it.
  SetReportListener([this](const std::string& line) {
    if (!pending_.empty()) pending_ += ' ';
    pending_ += line;
  });
}

ReportCapture::~ReportCapture() { SetReportListener(nullptr); }

std::string ReportCapture::Take() {
  // The string is cleared after the move because a moved-from string's contents are unspecified.
  std::string fresh = std::move(pending_);
  pending_.clear();
  while (!fresh.empty() && (fresh.back() == '\n' || fresh.back() == '\r')) fresh.pop_back();
  // One finding, one line: the report's lines joined.
  for (char& c : fresh)
    if (c == '\n' || c == '\r') c = ' ';
  return fresh;
}

std::string Shown(const std::string& gamePath) { return SjisToUtf8(gamePath); }

std::string LowerAscii(std::string s) {
  // Only the bytes 'A' to 'Z' change (+32), so bytes above 0x7F stay as they are.
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

std::string DiskShown(const std::string& diskPath) {
  // UTF-8: lead bytes announce their continuation bytes (10xxxxxx).
  for (std::size_t i = 0; i < diskPath.size();) {
    const unsigned char c = static_cast<unsigned char>(diskPath[i]);
    // The length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3
    // and 11110xxx gives 4; for example 0xE3 >> 4 is 14, giving 3. Any other byte is no lead byte
    // and gives 0.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Any malformed or cut-off sequence means the whole path is treated as Shift_JIS and
    // converted.
    if (n == 0 || i + n > diskPath.size()) return SjisToUtf8(diskPath);
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(diskPath[i + k]) >> 6) != 2) return SjisToUtf8(diskPath);
    i += n;
  }
  return diskPath;
}

namespace {
bool SameBytes(const std::string& onDisk, const std::string& part) {
  // A disk component matches when it is byte-equal to the part or equal to the part's UTF-8 form.
  return onDisk == part || onDisk == SjisToUtf8(part);
}

// The text after the last ".", in lower case.
std::string LowerExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return LowerAscii(dot == std::string::npos ? "" : name.substr(dot + 1));
}

// Whether a game path uses '/' where the game's own paths use '\'.
bool HasSlash(const std::string& gamePath) {
  for (std::size_t i = 0; i < gamePath.size(); ++i) {
    // A lead byte skips its trail byte, so the trail is never read as a character of its own.
    if (IsSjisLead(static_cast<unsigned char>(gamePath[i])) && i + 1 < gamePath.size())
      ++i;
    else if (gamePath[i] == '/')
      return true;
  }
  return false;
}
}  // namespace

std::optional<std::string> GameFiles::Find(const std::string& gamePath) {
  GamePathLookup found = LookUpGamePath(gamePath);
  report_.Take();  // a refused path's report line is said by the finding
  // Refused and missing paths both give nothing, and only a found path is recorded as used.
  if (found.status != GamePathStatus::Found) return std::nullopt;
  used_.insert(found.path);
  return found.path;
}

std::optional<std::string> GameFiles::Read(const std::string& gamePath, FileKind kind, const Referrer& at) {
  const std::string shown = Shown(gamePath);
  GamePathLookup found = LookUpGamePath(gamePath);
  report_.Take();
  // Refused and missing paths are told apart so that the message names the cause.
  if (found.status == GamePathStatus::Refused) {
    findings_.Add(Severity::Error, "refused", at,
                  "\"" + shown + "\" leads out of the game folder (\"..\", an absolute path or a link); the player refuses it");
    return std::nullopt;
  }
  if (found.status == GamePathStatus::Missing) {
    findings_.Add(Severity::Error, "missing", at, "\"" + shown + "\" does not exist");
    return std::nullopt;
  }
  // The path is recorded as used even when a later check refuses it, so it is not also reported as
  // unused.
  used_.insert(found.path);
  // The spelling on disk, component by component.
  auto parts = GamePathParts(gamePath);
  std::vector<std::string> onDisk;
  for (const auto& p : fs::path(found.path)) onDisk.push_back(p.string());
  bool caseOnly = false;
  if (parts && parts->size() == onDisk.size())
    for (std::size_t i = 0; i < onDisk.size(); ++i) caseOnly = caseOnly || !SameBytes(onDisk[i], (*parts)[i]);
  if (caseOnly)
    findings_.Add(Severity::Warning, "spelling", at,
                  "\"" + shown + "\" is found only by a case difference: on disk it is \"" + DiskShown(found.path) +
                      "\" (systems that tell case apart will not find it)");
  if (HasSlash(gamePath))
    findings_.Add(Severity::Warning, "spelling", at,
                  "\"" + shown + "\" separates folders with '/' where the game's paths use '\\' (on disk: \"" +
                      DiskShown(found.path) + "\")");

  // Read as the player reads it: only a regular file, never past its kind's cap.
  std::string bytes;
  std::uint64_t size = 0;
  // `size` receives the file's size, which the too-large message quotes.
  const platform::ReadStatus status = platform::ReadFileCapped(found.path, MaxFileBytes(kind), bytes, size);
  if (status == platform::ReadStatus::NotRegular || status == platform::ReadStatus::Missing) {
    findings_.Add(Severity::Error, "refused", at,
                  "\"" + shown + "\" is not a regular file (a folder, FIFO, device or broken link); the player refuses it");
    return std::nullopt;
  }
  if (status == platform::ReadStatus::TooLarge) {
    findings_.Add(Severity::Error, "refused", at,
                  "\"" + shown + "\" is too large: " + std::to_string(size) + " bytes, where a " + FileKindName(kind) +
                      " may hold " + std::to_string(MaxFileBytes(kind)));
    return std::nullopt;
  }
  if (status != platform::ReadStatus::Ok) {
    findings_.Add(Severity::Error, "refused", at,
                  "\"" + shown + "\" cannot be read: " + platform::ReadStatusText(status));
    return std::nullopt;
  }
  return bytes;
}

bool GameFiles::Check(const std::string& gamePath, FileKind kind, Decode decode, const Referrer& at) {
  // For music, the extension picks the kind and so its cap: ".ogg" gives Ogg, anything else gives
  // Midi.
  if (decode == Decode::Music) kind = LowerExtension(gamePath) == "ogg" ? FileKind::Ogg : FileKind::Midi;
  auto bytes = Read(gamePath, kind, at);
  if (!bytes) return false;
  const std::string shown = Shown(gamePath);
  std::string why;
  bool ok = true;
  // The decoders take uint8_t data, so the bytes are copied once.
  const std::vector<std::uint8_t> image(bytes->begin(), bytes->end());
  switch (decode) {
    case Decode::None: break;
    case Decode::Picture: {
      Bitmap bitmap;
      ok = DecodeBmp(image.data(), image.size(), bitmap, why);
      break;
    }
    case Decode::Wave: {
      WaveFormat format;
      std::vector<std::uint8_t> samples;
      ok = ParseWave(image, shown, format, samples);
      break;
    }
    case Decode::Music: {
      const std::string ext = LowerExtension(gamePath);
      if (ext == "mid") {
        SmfImage smf;
        ok = ConvertSmf(image, shown, smf);
      } else if (ext == "ogg") {
        auto path = Find(gamePath);
        // The Ogg decoder opens a disk path rather than the bytes, so the path is looked up again.
        ok = path && platform::OggDecoder::Open(*path, why) != nullptr;
      } else {
        ok = false;
        why = "the player plays only MIDI (.mid) and Ogg Vorbis (.ogg) music";
      }
      break;
    }
  }
  // Whatever the decoders reported is taken in every case, so it never spills into the next
  // finding.
  std::string logged = report_.Take();
  if (!ok) {
    // An explicit reason wins over the captured report, and the captured report wins over the
    // generic text.
    if (why.empty()) why = logged.empty() ? "the player cannot read it" : logged;
    findings_.Add(Severity::Error, "damaged", at, "\"" + shown + "\": " + why);
  }
  return ok;
}
