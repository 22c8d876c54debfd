#include "data/Record.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>

#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "core/PlayerNotice.hpp"
#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "data/RecordReadRules.hpp"
#include "platform/Files.hpp"

RecordReader::RecordReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

void RecordReader::Fail(const std::string& what) { FailAt(what, pos_); }

void RecordReader::FailAt(const std::string& what, std::size_t at) {
  if (stopped_) return;
  stopped_ = true;
  error_ = what;
  errorOffset_ = at;
}

void RecordReader::AddContext(const std::string& where) {
  if (stopped_) error_ = where + ": " + error_;
}

bool RecordReader::ReadFailed(void* dst, std::size_t n) {
  if (stopped_) return false;
  if (allowShortEnd_) {
    // As far as the file goes: the bytes that are there, the rest unchanged.
    if (Remaining()) std::memcpy(dst, bytes_.data() + pos_, Remaining());
    pos_ = bytes_.size();
    FailAt("file ends", pos_);
    endedEarly_ = true;
    return false;
  }
  Fail("file ends early: " + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) + " left");
  return false;
}

bool RecordReader::CountDoesNotFit(std::int32_t k, std::size_t at) {
  if (k < 0) {
    FailAt("negative count " + std::to_string(k), at);
    return false;
  }
  if (allowShortEnd_ && k <= kMaxElementsPastEnd) return true;
  FailAt("count " + std::to_string(k) + " does not fit in the " + std::to_string(Remaining()) + " bytes left", at);
  return false;
}

bool RecordReader::Skip(std::size_t n) {
  if (stopped_) return false;
  if (n > Remaining()) {
    if (!allowShortEnd_) {
      Fail("file ends early");
      return false;
    }
    pos_ = bytes_.size();
    return ReadFailed(nullptr, 0);
  }
  pos_ += n;
  return true;
}

const std::vector<FieldDesc> cRecord::kNoFields;
const std::vector<StringRef> cRecord::kNoStrings;

void cRecord::ClearFields() {
  if (!lists_) return;
  lists_->fields.clear();
  lists_->strings.clear();
}

namespace {
// Each thread's spare lists, lent to one record at a time.
thread_local std::unique_ptr<cRecord::RegisteredLists> tSpare;
}  // namespace

cRecord::BorrowedLists::BorrowedLists(cRecord& record) : record_(record) {
  if (!tSpare) tSpare = std::make_unique<RegisteredLists>();
  record_.lists_.swap(tSpare);
}

cRecord::BorrowedLists::~BorrowedLists() {
  record_.lists_.swap(tSpare);
  record_.ClearFields();
  tSpare->fields.clear();
  tSpare->strings.clear();
}

void cRecord::AddString(std::string& text, const char* name) { Lists().strings.push_back({this, &text, name}); }

bool ReadText(RecordReader& in, std::string& text) {
  const std::size_t at = in.Offset();
  std::int32_t len = 0;
  if (!in.ReadInt32(len)) return false;
  if (len <= 0) {
    in.FailAt("text length " + std::to_string(len), at);
    return false;
  }
  if (len == 1) {
    text.clear();
    return true;
  }
  if (static_cast<std::size_t>(len) > in.Remaining()) {
    if (!in.ShortEndAllowed()) {
      in.FailAt("text of " + std::to_string(len) + " bytes runs past the end", at);
      return false;
    }
    // A short file keeps the characters it still holds; the read ends there.
    std::string rest(in.Remaining(), '\0');
    in.Read(rest.data(), static_cast<std::size_t>(len));
    text.assign(rest.c_str());
    return false;
  }
  const char* p = in.Take(static_cast<std::size_t>(len));
  const std::size_t n = static_cast<std::size_t>(len);
  if (in.WholeTexts() && p[n - 1] == '\0')
    text.assign(p, n - 1);
  else
    text.assign(p, strnlen(p, n));
  return true;
}

void WriteText(RecordWriter& out, const std::string& text) {
  // A text is stored up to its first NUL.
  std::size_t len = out.WholeTexts() ? text.size() : std::strlen(text.c_str());
  out.WriteInt32(static_cast<std::int32_t>(len + 1));
  if (len) {
    out.Write(text.data(), len);
    out.Write("", 1);
  }
}

bool ReadCountedTexts(RecordReader& in, std::vector<std::string>& texts) {
  std::int32_t k = 0;
  if (!in.ReadCount(k, 4)) return false;
  texts.assign(static_cast<std::size_t>(k), std::string());
  for (auto& t : texts) {
    if (!ReadText(in, t)) return false;
    if (in.StripCR()) t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
  }
  return true;
}

void WriteCountedTexts(RecordWriter& out, const std::vector<std::string>& texts) {
  out.WriteInt32(static_cast<std::int32_t>(texts.size()));
  for (const auto& t : texts) WriteText(out, t);
}

void cRecord::RemoveCR() {
  for (auto& s : Lists().strings) s.text->erase(std::remove(s.text->begin(), s.text->end(), '\r'), s.text->end());
}

namespace {
// A block or text index beyond what the record registers: the bounds-testing
// accessor's report (with the element sizes of the stored layout: 16-byte block
// descriptors, 8-byte text references, so the line reads the same everywhere),
// which closes the game after this frame, and a line naming the file and the
// byte; both once for the file, however many elements follow. The element
// read goes into element 0. Null when there is no element 0.
template <class T>
T* RegisteredOrFirst(std::vector<T>& v, std::int32_t i, int elementSize, RecordReader& in, const char* what) {
  if (static_cast<std::size_t>(i) < v.size()) return &v[static_cast<std::size_t>(i)];
  if (in.FirstReportOfDamage()) {
    ReportBadIndex('V', i, static_cast<long long>(v.size()), elementSize);
    LogReport("%s: %s %d of %zu registered at byte %zu (reported once for the file)", SjisToUtf8(in.Name()).c_str(),
              what, i, v.size(), in.Offset());
  }
  return v.empty() ? nullptr : &v[0];
}
}  // namespace

bool cRecord::ReadRecord(RecordReader& in) {
  RegisterFields(in.Version());
  std::size_t at = in.Offset();
  std::int32_t n = 0;
  if (!in.ReadInt32(n)) return false;
  if (n < 0) {
    in.FailAt("negative field block count " + std::to_string(n), at);
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    FieldDesc* f = RegisteredOrFirst(Lists().fields, i, 16, in, "block");
    if (!f) {
      in.Fail("field block count " + std::to_string(n) + " for a record without blocks");
      return false;
    }
    if (!in.Read(f->data, static_cast<std::size_t>(f->size) * static_cast<std::size_t>(f->count))) return false;
  }
  at = in.Offset();
  std::int32_t m = 0;
  if (!in.ReadInt32(m)) return false;
  if (m < 0) {
    in.FailAt("negative text count " + std::to_string(m), at);
    return false;
  }
  for (std::int32_t a = 0; a < m; ++a) {
    StringRef* s = RegisteredOrFirst(Lists().strings, a, 8, in, "text");
    if (!s) {
      in.Fail("text count " + std::to_string(m) + " for a record without texts");
      return false;
    }
    if (!ReadText(in, *s->text)) return false;
  }
  if (in.StripCR()) RemoveCR();
  if (in.Version() != kDataVersion) RegisterFields(kDataVersion);
  return true;
}

void cRecord::WriteRecord(RecordWriter& out) {
  RegisterFields(kDataVersion);
  const RegisteredLists& lists = Lists();
  out.WriteInt32(static_cast<std::int32_t>(lists.fields.size()));
  for (auto& f : lists.fields) out.Write(f.data, static_cast<std::size_t>(f.size) * static_cast<std::size_t>(f.count));
  out.WriteInt32(static_cast<std::int32_t>(lists.strings.size()));
  for (auto& s : lists.strings) WriteText(out, *s.text);
}

std::unique_ptr<RecordReader> OpenRecordBytes(std::string bytes, const std::string& name, bool* newer) {
  if (newer) *newer = false;
  auto reader = std::make_unique<RecordReader>(std::move(bytes), name);
  std::int32_t version = 0;
  if (!reader->ReadInt32(version)) return nullptr;
  reader->SetVersion(version);
  if (reader->Newer()) {
    if (newer) *newer = true;
    return nullptr;
  }
  return reader;
}

std::unique_ptr<RecordReader> OpenRecordFileRead(const std::string& nameIn, FileKind kind, bool* newer) {
  if (newer) *newer = false;
  std::string name = nameIn.empty() ? "err" : nameIn;
  if (name.size() > 259) return nullptr;
  auto path = ResolveGamePath(name);
  if (!path) return nullptr;
  std::string bytes;
  if (!ReadWholeFile(*path, kind, bytes)) return nullptr;
  auto in = OpenRecordBytes(std::move(bytes), name, newer);
  if (in) UsePlayerReadRules(*in);
  return in;
}

void UsePlayerReadRules(RecordReader& in) {
  in.SetStripCR(true);
  in.AllowShortEnd(true);
}

RecordWriter OpenRecordFileWrite() {
  RecordWriter out;
  out.WriteInt32(kDataVersion);
  return out;
}

namespace {
constexpr int kMaxDamagedCopies = 99;

// The player's own files (saves, rankings, options) lie in user_data.
bool PlayersOwn(const std::string& name) {
  static constexpr std::string_view kOwn = "user_data\\";
  return name.size() > kOwn.size() && std::equal(kOwn.begin(), kOwn.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

void SaveFailed(const std::string& name, const std::string& why) {
  LogReport("%s", why.c_str());
  PostPlayerNotice("Save failed: " + name);
}

std::mutex gUnreadableMutex;
// The player's files that stand on the disk but could not be loaded.
std::set<std::string> gUnreadable;

// A file of the player's that could not be loaded is kept beside it as
// NAME.damaged (NAME.damaged.2 and on when that is taken) before a new file
// takes its name: what it holds may still be mended by hand, or read by the
// newer player that wrote it. False when it cannot be kept aside.
bool KeepUnreadableAside(const std::string& name, const std::string& path) {
  {
    std::lock_guard lock(gUnreadableMutex);
    if (gUnreadable.count(name) == 0) return true;
  }
  if (platform::EntryAt(path) != platform::EntryKind::File) return true;
  std::string error;
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string suffix = ".damaged" + (n > 1 ? "." + std::to_string(n) : std::string());
    if (platform::RenameNoReplace(path, path + suffix, error)) {
      ClearGamePathCache();
      {
        std::lock_guard lock(gUnreadableMutex);
        gUnreadable.erase(name);
      }
      LogReport("%s could not be read; kept as %s%s", SjisToUtf8(name).c_str(), path.c_str(), suffix.c_str());
      PostPlayerNotice(name + " could not be read; kept as " + name + suffix);
      return true;
    }
    if (errno != EEXIST) break;
  }
  LogReport("%s could not be read and cannot be kept aside (%s); it is not replaced", SjisToUtf8(name).c_str(),
            error.c_str());
  return false;
}

// Notes a file of the player's that stands there but does not load.
void NoteUnreadable(const std::string& name) {
  auto path = ResolveGamePath(name);
  if (!path || platform::EntryAt(*path) != platform::EntryKind::File) return;
  std::lock_guard lock(gUnreadableMutex);
  if (gUnreadable.insert(name).second)
    LogReport("%s cannot be read; it is kept aside before a new one is saved", SjisToUtf8(name).c_str());
}
}  // namespace

bool CommitRecordFile(const std::string& name, const RecordWriter& out) {
  auto path = GamePathForWrite(name);
  if (!path) {
    SaveFailed(name, "cannot write " + SjisToUtf8(name));
    return false;
  }
  if (PlayersOwn(name) && !KeepUnreadableAside(name, *path)) {
    SaveFailed(name, "cannot write " + SjisToUtf8(name) + ": the unreadable file there is kept");
    return false;
  }
  // A player folder removed while the game runs is made again.
  std::string error;
  const std::filesystem::path parent = std::filesystem::path(*path).parent_path();
  if ((parent.empty() || platform::MakeFolders(parent.string(), error)) &&
      platform::WriteFileAtomic(*path, out.Bytes(), error))
    return true;
  SaveFailed(name, error);
  return false;
}

void ReportReadError(const RecordReader& in) {
  LogReport("%s: %s at byte %zu", SjisToUtf8(in.Name()).c_str(), in.Error().c_str(), in.ErrorOffset());
}

std::string ShortEndText(const RecordReader& in) {
  if (!in.EndedEarly()) return {};
  return FormatMessage("the file ends at byte %zu; what it does not hold keeps its defaults", in.ErrorOffset());
}

void ReportShortEnd(const RecordReader& in) {
  if (in.EndedEarly()) LogReport("%s: %s", SjisToUtf8(in.Name()).c_str(), ShortEndText(in).c_str());
}

namespace {
LoadResult ReadRecordFile(cRecord& record, const std::string& name, FileKind kind) {
  bool newer = false;
  auto in = OpenRecordFileRead(name, kind, &newer);
  if (!in) return newer ? LoadResult::Newer : LoadResult::Missing;
  record.ReadRecord(*in);
  if (in->Failed()) {
    ReportReadError(*in);
    return LoadResult::Damaged;
  }
  ReportShortEnd(*in);
  return LoadResult::Loaded;
}
}  // namespace

LoadResult LoadRecordFile(cRecord& record, const std::string& name, FileKind kind) {
  LoadResult result = ReadRecordFile(record, name, kind);
  // A file of the player's that stands there but does not load (damaged,
  // of a newer version, too short or too large) is never overwritten.
  if (result != LoadResult::Loaded && PlayersOwn(name)) NoteUnreadable(name);
  return result;
}

bool SaveRecordFile(cRecord& record, const std::string& name) {
  RecordWriter out = OpenRecordFileWrite();
  record.WriteRecord(out);
  return CommitRecordFile(name, out);
}

void ReportLoadFailure(const std::string& name, bool newer) {
  std::string n = SjisToUtf8(name);
  if (newer)
    LogError("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。", n.c_str());
  else
    LogError("%s の読み込みに失敗しました！", n.c_str());
}
