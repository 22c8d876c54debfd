#include "data/Record.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/GamePath.hpp"
#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

thread_local int fileVersion = kDataVersion;
thread_local int newerFileFlag = 0;
int stripCR = 0;

RecordReader::RecordReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

void RecordReader::Fail(const std::string& what) { FailAt(what, pos_); }

void RecordReader::FailAt(const std::string& what, std::size_t at) {
  if (failed_) return;
  failed_ = true;
  error_ = what;
  errorOffset_ = at;
}

void RecordReader::AddContext(const std::string& where) {
  if (failed_) error_ = where + ": " + error_;
}

bool RecordReader::ReadFailed(std::size_t n) {
  if (failed_) return false;
  Fail("file ends early: " + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) + " left");
  return false;
}

bool RecordReader::ReadCount(std::int32_t& k, std::size_t minBytes) {
  const std::size_t at = pos_;
  if (!ReadInt32(k)) return false;
  if (k < 0) {
    FailAt("negative count " + std::to_string(k), at);
    return false;
  }
  if (minBytes && static_cast<std::size_t>(k) > Remaining() / minBytes) {
    FailAt("count " + std::to_string(k) + " does not fit in the " + std::to_string(Remaining()) + " bytes left", at);
    return false;
  }
  return true;
}

bool RecordReader::Skip(std::size_t n) {
  if (failed_) return false;
  if (n > Remaining()) {
    Fail("file ends early");
    return false;
  }
  pos_ += n;
  return true;
}

void cRecord::ClearFields() {
  fields_.clear();
  strings_.clear();
}

namespace {
struct SpareLists {
  std::vector<FieldDesc> fields;
  std::vector<StringRef> strings;
};
thread_local SpareLists tSpare;
}  // namespace

cRecord::BorrowedLists::BorrowedLists(cRecord& record) : record_(record) {
  record_.fields_.swap(tSpare.fields);
  record_.strings_.swap(tSpare.strings);
}

cRecord::BorrowedLists::~BorrowedLists() {
  record_.fields_.swap(tSpare.fields);
  record_.strings_.swap(tSpare.strings);
  record_.fields_.clear();
  record_.strings_.clear();
  tSpare.fields.clear();
  tSpare.strings.clear();
}

void cRecord::AddString(std::string& text, const char* name) { strings_.push_back({this, &text, name}); }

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
    in.FailAt("text of " + std::to_string(len) + " bytes runs past the end", at);
    return false;
  }
  std::string buf(static_cast<std::size_t>(len), '\0');
  in.Read(buf.data(), buf.size());
  text.assign(buf.c_str());
  return true;
}

void WriteText(RecordWriter& out, const std::string& text) {
  // A text is stored up to its first NUL.
  std::size_t len = std::strlen(text.c_str());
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
    if (stripCR) t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
  }
  return true;
}

void WriteCountedTexts(RecordWriter& out, const std::vector<std::string>& texts) {
  out.WriteInt32(static_cast<std::int32_t>(texts.size()));
  for (const auto& t : texts) WriteText(out, t);
}

void cRecord::RemoveCR() {
  for (auto& s : strings_) s.text->erase(std::remove(s.text->begin(), s.text->end(), '\r'), s.text->end());
}

namespace {
// A block or text index beyond what the record registers: the bounds-testing
// accessor's report (with the element sizes of the stored layout: 16-byte block
// descriptors, 8-byte text references, so the line reads the same everywhere),
// which closes the game after this frame, a line naming the file and byte, and
// element 0 to read into. Null when there is no element 0.
template <class T>
T* RegisteredOrFirst(std::vector<T>& v, std::int32_t i, int elementSize, const RecordReader& in, const char* what) {
  if (static_cast<std::size_t>(i) < v.size()) return &v[static_cast<std::size_t>(i)];
  ReportBadIndex('V', i, static_cast<long long>(v.size()), elementSize);
  LogReport("%s: %s %d of %zu registered at byte %zu", SjisToUtf8(in.Name()).c_str(), what, i, v.size(), in.Offset());
  return v.empty() ? nullptr : &v[0];
}
}  // namespace

bool cRecord::ReadRecord(RecordReader& in) {
  RegisterFields(fileVersion);
  std::size_t at = in.Offset();
  std::int32_t n = 0;
  if (!in.ReadInt32(n)) return false;
  if (n < 0) {
    in.FailAt("negative field block count " + std::to_string(n), at);
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    FieldDesc* f = RegisteredOrFirst(fields_, i, 16, in, "block");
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
    StringRef* s = RegisteredOrFirst(strings_, a, 8, in, "text");
    if (!s) {
      in.Fail("text count " + std::to_string(m) + " for a record without texts");
      return false;
    }
    if (!ReadText(in, *s->text)) return false;
  }
  if (stripCR) RemoveCR();
  if (fileVersion != kDataVersion) RegisterFields(kDataVersion);
  return true;
}

void cRecord::WriteRecord(RecordWriter& out) {
  RegisterFields(kDataVersion);
  out.WriteInt32(static_cast<std::int32_t>(fields_.size()));
  for (auto& f : fields_) out.Write(f.data, static_cast<std::size_t>(f.size) * static_cast<std::size_t>(f.count));
  out.WriteInt32(static_cast<std::int32_t>(strings_.size()));
  for (auto& s : strings_) WriteText(out, *s.text);
}

bool ReadWholeFile(const std::string& diskPath, std::string& bytes) {
  std::FILE* f = std::fopen(diskPath.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  // Stages run to tens of megabytes: size the text once when the size is known.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
    std::fseek(f, 0, SEEK_SET);
  }
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::unique_ptr<RecordReader> OpenRecordBytes(std::string bytes, const std::string& name) {
  auto reader = std::make_unique<RecordReader>(std::move(bytes), name);
  std::int32_t version = 0;
  if (!reader->ReadInt32(version)) return nullptr;
  fileVersion = version;
  if (fileVersion > kDataVersion) {
    newerFileFlag = 1;
    return nullptr;
  }
  newerFileFlag = 0;
  return reader;
}

std::unique_ptr<RecordReader> OpenRecordFileRead(const std::string& nameIn) {
  std::string name = nameIn.empty() ? "err" : nameIn;
  if (name.size() > 259) return nullptr;
  auto path = ResolveGamePath(name);
  if (!path) return nullptr;
  std::string bytes;
  if (!ReadWholeFile(*path, bytes)) return nullptr;
  return OpenRecordBytes(std::move(bytes), name);
}

RecordWriter OpenRecordFileWrite() {
  RecordWriter out;
  out.WriteInt32(kDataVersion);
  return out;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    LogReport("cannot write %s", path.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  // The bytes reach the disk before the name points at them.
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    LogReport("cannot write %s", path.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    LogReport("cannot write %s: %s", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool CommitRecordFile(const std::string& name, const RecordWriter& out) {
  auto path = GamePathForWrite(name);
  if (!path) {
    LogReport("cannot write %s", SjisToUtf8(name).c_str());
    return false;
  }
  // A player folder removed while the game runs is made again.
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(*path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return WriteFileReplacing(*path, out.Bytes());
}

void ReportReadError(const RecordReader& in) {
  LogReport("%s: %s at byte %zu", SjisToUtf8(in.Name()).c_str(), in.Error().c_str(), in.ErrorOffset());
}

bool LoadRecordFile(cRecord& record, const std::string& name) {
  auto in = OpenRecordFileRead(name);
  if (!in) return false;
  if (!record.ReadRecord(*in)) {
    ReportReadError(*in);
    return false;
  }
  return true;
}

bool SaveRecordFile(cRecord& record, const std::string& name) {
  RecordWriter out = OpenRecordFileWrite();
  record.WriteRecord(out);
  return CommitRecordFile(name, out);
}

void ReportLoadFailure(const std::string& name) {
  std::string n = SjisToUtf8(name);
  if (newerFileFlag)
    LogError("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。", n.c_str());
  else
    LogError("%s の読み込みに失敗しました！", n.c_str());
}
