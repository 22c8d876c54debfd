/*
 * Walks the current folder for names that cannot travel, and the picture, sound, music and stage
 * folders for files no data refers to. CheckFolderNames visits every entry below "." recursively,
 * gets its name as Shift_JIS bytes through SjisName, and warns when that fails or when a
 * double-byte character has 0x5C as its second byte. ReportUnusedFiles checks files under bmp,
 * wave and bgm against the `used` set, keeping only files with the folder's extensions. It then
 * groups the files in data/stg4 by the part before ".stg4_", so a stage counts as used when any of
 * its numbered files was read.
 */
#include "CheckFolder.hpp"

#include <filesystem>
#include <optional>

#include "GameFiles.hpp"
#include "core/Text.hpp"

namespace fs = std::filesystem;

namespace {

// The name's Shift_JIS bytes: a UTF-8 name converted, a name already stored
// as Shift_JIS bytes as it is; nothing when neither holds it.
std::optional<std::string> SjisName(const std::string& name) {
  // A UTF-8 name is accepted when converting it to Shift_JIS and back gives the same text.
  std::string sjis = Utf8ToSjis(name);
  if (SjisToUtf8(sjis) == name) return sjis;
  // Otherwise the raw bytes are walked as Shift_JIS characters, and a single invalid character
  // rejects the whole name.
  for (std::size_t i = 0; i < name.size();) {
    SjisChar c = DecodeSjisChar(name.data() + i, name.size() - i);
    if (!c.valid) return std::nullopt;
    i += static_cast<std::size_t>(c.length);
  }
  return name;
}

// The first double-byte character whose second byte is 0x5C, as UTF-8.
std::optional<std::string> CharWith5C(const std::string& sjis) {
  for (std::size_t i = 0; i < sjis.size();) {
    SjisChar c = DecodeSjisChar(sjis.data() + i, sjis.size() - i);
    // A length of 2 means a lead byte and a trail byte; the trail at i + 1 being '\\' is the 0x5C
    // case, and only that pair is converted for the message.
    if (c.length == 2 && sjis[i + 1] == '\\') return SjisToUtf8(sjis.substr(i, 2));
    i += static_cast<std::size_t>(c.length);
  }
  return std::nullopt;
}

template <class Fn>
void EachEntry(const fs::path& root, Fn&& fn) {
  std::error_code ec;
  // A missing or unreadable root yields no entries. The error_code overloads keep the walk from
  // throwing, and any iteration error ends the loop through its `!ec` test.
  if (!fs::is_directory(root, ec)) return;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    fn(*it);
}

}  // namespace

void CheckFolderNames(Findings& findings) {
  // Paths are taken relative to "." because CheckGame has changed into the game folder before Run
  // calls this.
  EachEntry(".", [&](const fs::directory_entry& e) {
    const std::string name = e.path().filename().string();
    const std::string where = DiskShown(e.path().lexically_relative(".").string());
    auto sjis = SjisName(name);
    // An unwritable name returns early, since the 0x5C test needs its Shift_JIS bytes.
    if (!sjis) {
      findings.Add(Severity::Warning, "name", {where, "", ""},
                   "the name cannot be written in Shift_JIS: the game's files cannot name it, and Japanese "
                   "Windows cannot hold it");
      return;
    }
    if (auto c = CharWith5C(*sjis))
      findings.Add(Severity::Warning, "name-5c", {where, "", ""},
                   "\"" + *c + "\" ends with the byte 0x5C ('\\') in Shift_JIS: programs that read the name byte "
                   "by byte take it for a folder separator");
  });
}

void ReportUnusedFiles(const std::set<std::string>& used, Findings& findings) {
  auto unused = [&](const fs::path& p, const char* what) {
    findings.Add(Severity::Info, "unused", {DiskShown(p.string()), "", ""}, std::string("no data refers to this ") + what);
  };
  struct Folder {
    const char* path;
    const char* extensions[2];
    const char* what;
  };
  // The extension test always compares against two extensions, so bmp and wave repeat theirs and
  // only bgm accepts two different ones.
  for (const Folder& f : {Folder{"bmp", {"bmp", "bmp"}, "picture"}, Folder{"wave", {"wav", "wav"}, "sound"},
                          Folder{"bgm", {"mid", "ogg"}, "music"}})
    EachEntry(f.path, [&](const fs::directory_entry& e) {
      std::error_code ec;
      const std::string ext = LowerAscii(e.path().extension().string());
      // A link is the resolver's business: one that leads out is refused where it is named.
      if (e.is_symlink(ec) || !e.is_regular_file(ec) || (ext != std::string(".") + f.extensions[0] && ext != std::string(".") + f.extensions[1]))
        return;
      // Membership is an exact string match against e.path().string(), so a file counts as used
      // only when it was recorded in `used` in that same spelling.
      if (!used.contains(e.path().string())) unused(e.path(), f.what);
    });
  // A stage is used when any numbered file of its name is (older numbers are
  // the author's earlier versions).
  std::set<std::string> usedStages;
  for (const std::string& p : used)
    if (auto at = LowerAscii(p).rfind(".stg4_"); at != std::string::npos) usedStages.insert(LowerAscii(p.substr(0, at)));
  std::error_code ec;
  std::set<std::string> reported;
  for (fs::directory_iterator it("data/stg4", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string p = it->path().string();
    const auto at = LowerAscii(p).rfind(".stg4_");
    if (at == std::string::npos || !it->is_regular_file(ec)) continue;
    const std::string base = LowerAscii(p.substr(0, at));
    // `reported` keeps one finding per stage base even when several numbered files share it; the
    // finding names the base followed by ".stg4".
    if (!usedStages.contains(base) && reported.insert(base).second) unused(p.substr(0, at) + ".stg4", "stage");
  }
}
