#pragma once
// The versioned record framing shared by every data file: an int32 version,
// then records. A record is its registered field blocks (raw bytes as they lie
// in memory) and its texts; counted arrays and counted lists of records; files
// newer than this program are refused.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/FileRead.hpp"

constexpr int kDataVersion = 828;
constexpr std::int32_t END_MARKER = 123456789;

class cRecord;

// How the bytes of a field block are to be read by tools that show them; the
// file itself only holds the bytes.
enum class FieldKind : std::uint8_t { Signed, Unsigned, Float };

struct FieldDesc {
  cRecord* owner;
  void* data;
  std::int32_t count;
  std::uint8_t size;
  FieldKind kind = FieldKind::Signed;
  const char* name = nullptr;  // for the data tool; null for unnamed blocks
};

struct StringRef {
  cRecord* owner;
  std::string* text;
  const char* name = nullptr;
};

// The bytes of a file being read, with a position, the version its header
// gave and the rules of the read. Every read is checked against what is left.
// A file that ends before its records do either fails (the strict rule, for
// stages and tools) or, when short ends are allowed, keeps what it read: the
// read stops, the fields it did not reach keep their values, and EndedEarly()
// tells where it ended.
class RecordReader {
 public:
  RecordReader() = default;
  explicit RecordReader(std::string bytes, std::string name = {});

  // Inline: a large file is millions of reads of one to eight bytes.
  bool Read(void* dst, std::size_t n) {
    if (stopped_ || n > bytes_.size() - pos_) return ReadFailed(dst, n);
    const char* src = bytes_.data() + pos_;
    switch (n) {
      case 1: std::memcpy(dst, src, 1); break;
      case 2: std::memcpy(dst, src, 2); break;
      case 4: std::memcpy(dst, src, 4); break;
      case 8: std::memcpy(dst, src, 8); break;
      default: if (n) std::memcpy(dst, src, n);
    }
    pos_ += n;
    return true;
  }
  // One value or fixed array of values; the size is known here, so the copy
  // compiles to a move or two.
  template <class T>
  [[gnu::always_inline]] bool ReadRaw(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (stopped_ || sizeof(T) > bytes_.size() - pos_) [[unlikely]]
      return ReadFailed(&v, sizeof(T));
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool ReadInt32(std::int32_t& v) { return ReadRaw(v); }
  // The next n bytes where they lie, the position moved past them; null (and
  // nothing moved) when fewer are left or the read has stopped. For readers
  // that copy a run of bytes into its place once (arrays, texts).
  const char* Take(std::size_t n) {
    if (stopped_ || n > bytes_.size() - pos_) return nullptr;
    const char* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }
  // Reads a count K of elements of at least minBytes each; fails when the rest
  // of the file cannot hold that many (with short ends allowed, a count of up
  // to kMaxElementsPastEnd is taken: the file is short, not damaged).
  bool ReadCount(std::int32_t& k, std::size_t minBytes) {
    const std::size_t at = pos_;
    if (!ReadInt32(k)) return false;
    if (k < 0 || (minBytes && static_cast<std::size_t>(k) > Remaining() / minBytes)) [[unlikely]]
      return CountDoesNotFit(k, at);
    return true;
  }
  bool Skip(std::size_t n);
  // Goes back to an earlier offset to read the same bytes again.
  void Rewind(std::size_t offset) {
    if (!stopped_ && offset < pos_) pos_ = offset;
  }

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  const std::string& Name() const { return name_; }

  // The version from the file's header; record registration tests it.
  int Version() const { return version_; }
  void SetVersion(int version) { version_ = version; }
  // True when the header named a version newer than this program.
  bool Newer() const { return version_ > kDataVersion; }
  // When set, texts lose their carriage returns as they are read.
  bool StripCR() const { return stripCR_; }
  void SetStripCR(bool on) { stripCR_ = on; }
  // When set, a file that ends early keeps what was read (see above).
  void AllowShortEnd(bool on) { allowShortEnd_ = on; }
  bool ShortEndAllowed() const { return allowShortEnd_; }
  // When set, a text keeps the bytes after its first NUL (tools that must
  // write back what a file stores); the player keeps texts up to the NUL.
  void KeepWholeTexts(bool on) { wholeTexts_ = on; }
  bool WholeTexts() const { return wholeTexts_; }
  bool EndedEarly() const { return endedEarly_; }

  // The first failure wins; later ones are ignored.
  void Fail(const std::string& what);
  // The same for a bad value that starts at byte `at`.
  void FailAt(const std::string& what, std::size_t at);
  // The same for a value the file may hold but this program refuses: more
  // memory than its budget would follow from it. The file counts as damaged.
  void FailOverBudget(const std::string& what) {
    if (!stopped_) overBudget_ = true;
    Fail(what);
  }
  bool OverBudget() const { return overBudget_; }
  // Prefixes the failure with where it happened ("record 3"), from the inside out.
  void AddContext(const std::string& where);
  // The file is damaged: the read stopped at a bad value.
  bool Failed() const { return stopped_ && !endedEarly_; }
  const std::string& Error() const { return error_; }
  std::size_t ErrorOffset() const { return errorOffset_; }

  // Nesting depth of records inside records, to refuse absurdly deep files.
  int depth = 0;

  // True the first time it is asked: damage that repeats per element (more
  // blocks or texts than a record has) is reported once per file.
  bool FirstReportOfDamage() { return !damageReported_ && (damageReported_ = true); }

  // The most elements a list whose file ends inside it gets: those past the
  // end keep their defaults. A larger count is a damaged count.
  static constexpr std::int32_t kMaxElementsPastEnd = 65536;

 private:
  bool ReadFailed(void* dst, std::size_t n);
  // A negative count, or one the rest of the file cannot hold: fails, unless
  // the file is short and the count small (then true).
  bool CountDoesNotFit(std::int32_t k, std::size_t at);

  std::string bytes_;
  std::string name_;
  std::size_t pos_ = 0;
  int version_ = kDataVersion;
  bool stripCR_ = false;
  bool allowShortEnd_ = false;
  bool wholeTexts_ = false;
  bool stopped_ = false;
  bool endedEarly_ = false;
  bool damageReported_ = false;
  bool overBudget_ = false;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

class RecordWriter {
 public:
  void Write(const void* src, std::size_t n) { bytes_.append(static_cast<const char*>(src), n); }
  void WriteInt32(std::int32_t v) { Write(&v, 4); }
  // Makes room for n more bytes at the end and gives where they start; the
  // caller fills all of them.
  char* Extend(std::size_t n) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + n);
    return bytes_.data() + at;
  }
  const std::string& Bytes() const { return bytes_; }
  // When set, texts are written whole, NULs inside included (the
  // counterpart of RecordReader::KeepWholeTexts).
  void KeepWholeTexts(bool on) { wholeTexts_ = on; }
  bool WholeTexts() const { return wholeTexts_; }

 private:
  std::string bytes_;
  bool wholeTexts_ = false;
};

class cRecord {
 public:
  cRecord() = default;
  // The lists point into the record they belong to, so a copy starts without
  // them and builds its own at its next registration.
  cRecord(const cRecord&) {}
  cRecord& operator=(const cRecord&) { return *this; }
  virtual ~cRecord() = default;

  // Empties both lists and registers the fields and texts that files of
  // `version` hold, in file order.
  virtual void RegisterFields(int version) = 0;
  virtual bool ReadRecord(RecordReader& in);
  virtual void WriteRecord(RecordWriter& out);

  // The registration lists. They exist only for records that register: the
  // many records read straight from their visitor (a stage's blocks) carry
  // one empty pointer instead.
  struct RegisteredLists {
    std::vector<FieldDesc> fields;
    std::vector<StringRef> strings;
  };
  const std::vector<FieldDesc>& Fields() const { return lists_ ? lists_->fields : kNoFields; }
  const std::vector<StringRef>& Strings() const { return lists_ ? lists_->strings : kNoStrings; }
  void RemoveCR();

 protected:
  void ClearFields();
  // Inline: stages register millions of fields as they load.
  void AddField(void* data, std::int32_t count, std::uint8_t size, FieldKind kind = FieldKind::Signed,
                const char* name = nullptr) {
    auto& fields = Lists().fields;
    // Records register a handful of blocks: one allocation instead of several.
    if (fields.capacity() == 0) fields.reserve(8);
    fields.push_back({this, data, count, size, kind, name});
  }
  // One value as one block, or a fixed array (n x type) as one block.
  template <class T>
  void AddField(T& value, const char* name = nullptr) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (std::is_array_v<T>) {
      using E = std::remove_all_extents_t<T>;
      AddField(&value, static_cast<std::int32_t>(sizeof(T) / sizeof(E)), static_cast<std::uint8_t>(sizeof(E)),
               KindOf<E>(), name);
    } else {
      AddField(&value, 1, static_cast<std::uint8_t>(sizeof(T)), KindOf<T>(), name);
    }
  }
  void AddString(std::string& text, const char* name = nullptr);
  // Sizes both lists in one step before a record that registers many fields
  // is registered for the first time (stages hold hundreds of thousands).
  void ReserveFields(std::size_t fields, std::size_t strings) {
    Lists().fields.reserve(fields);
    Lists().strings.reserve(strings);
  }
  // Lends this thread's spare lists to the record for one registration and
  // takes them back (emptied, capacity kept) when it goes; the record is left
  // without lists. Records whose lists are not worth keeping use it.
  class BorrowedLists {
   public:
    explicit BorrowedLists(cRecord& record);
    ~BorrowedLists();
    BorrowedLists(const BorrowedLists&) = delete;
    BorrowedLists& operator=(const BorrowedLists&) = delete;

   private:
    cRecord& record_;
  };

 private:
  template <class E>
  static constexpr FieldKind KindOf() {
    if constexpr (std::is_floating_point_v<E>) return FieldKind::Float;
    else if constexpr (std::is_unsigned_v<E>) return FieldKind::Unsigned;
    else return FieldKind::Signed;
  }

 private:
  RegisteredLists& Lists() {
    if (!lists_) lists_ = std::make_unique<RegisteredLists>();
    return *lists_;
  }
  static const std::vector<FieldDesc> kNoFields;
  static const std::vector<StringRef> kNoStrings;
  std::unique_ptr<RegisteredLists> lists_;
};

// Counted arrays of plain values: int32 K, then K elements, into a
// std::vector or a SmallBytes.
template <class V>
bool ReadCountedArray(RecordReader& in, V& v) {
  using T = typename V::value_type;
  static_assert(std::is_trivially_copyable_v<T>);
  std::int32_t k = 0;
  if (!in.ReadCount(k, sizeof(T))) return false;
  const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(k);
  if (const char* p = in.Take(bytes)) {
    if constexpr (alignof(T) == 1) {
      // Bytes: one copy straight into place, no zeroing first.
      const T* first = reinterpret_cast<const T*>(p);
      v.assign(first, first + k);
    } else {
      v.resize(static_cast<std::size_t>(k));
      // An empty vector may have no storage at all: no copy from or to null.
      if (bytes) std::memcpy(v.data(), p, bytes);
    }
    return true;
  }
  // A short file: the elements it still holds, the rest zero.
  v.resize(static_cast<std::size_t>(k));
  return k == 0 || in.Read(v.data(), bytes);
}

template <class V>
void WriteCountedArray(RecordWriter& out, const V& v) {
  out.WriteInt32(static_cast<std::int32_t>(v.size()));
  if (!v.empty()) out.Write(v.data(), sizeof(typename V::value_type) * v.size());
}

// The smallest record body: N and M.
constexpr std::size_t kMinRecordBytes = 8;

// One text as a record stores it: int32 L = length + 1, then (L > 1) the
// characters and a NUL. Reading keeps the characters up to the first NUL (or,
// for readers that keep whole texts, all L - 1 of them when the last byte is
// the NUL) and refuses L <= 0 or an L that runs past the end of the file.
// Writing stops at the first NUL unless the writer keeps whole texts.
bool ReadText(RecordReader& in, std::string& text);
void WriteText(RecordWriter& out, const std::string& text);

// Counted text lists: int32 K, then K texts.
bool ReadCountedTexts(RecordReader& in, std::vector<std::string>& texts);
void WriteCountedTexts(RecordWriter& out, const std::vector<std::string>& texts);

// Counted lists of records: int32 K, then each element's body. New elements
// are copies of a prototype made for the current version.
template <class R>
bool ReadCountedList(RecordReader& in, std::vector<R>& list) {
  std::int32_t k = 0;
  if (!in.ReadCount(k, kMinRecordBytes)) return false;
  R prototype;
  prototype.RegisterFields(kDataVersion);
  // The count is known to fit in the rest of the file (or in the bound for
  // elements past its end), so the list costs memory in proportion to the
  // file, never to a damaged number. Elements the file does not reach keep
  // the prototype's values.
  const auto n = static_cast<std::size_t>(k);
  if (list.size() > n) list.erase(list.begin() + static_cast<std::ptrdiff_t>(n), list.end());
  list.resize(n, prototype);
  for (std::size_t i = 0; i < n; ++i) {
    if (!list[i].ReadRecord(in)) {
      in.AddContext("record " + std::to_string(i));
      return false;
    }
  }
  return true;
}

template <class R>
void WriteCountedList(RecordWriter& out, std::vector<R>& list) {
  out.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& r : list) r.WriteRecord(out);
}

// Reads the whole file (a file of `kind`, refused when larger than the kind
// allows) and its version header. name is a game path ("data\\System.dat",
// Shift_JIS), found through ResolveGamePath; empty names become "err". The
// reader strips carriage returns from texts and allows short ends, as the
// player reads. Null when the file cannot be read or is newer than this
// program (then *newer is set, when given).
std::unique_ptr<RecordReader> OpenRecordFileRead(const std::string& name, FileKind kind, bool* newer = nullptr);
// The same over bytes already in memory (stages, tools, tests), with the
// strict rules (no stripping, no short ends); name is for messages. Null when
// the header is missing or newer (then *newer is set, when given).
std::unique_ptr<RecordReader> OpenRecordBytes(std::string bytes, const std::string& name, bool* newer = nullptr);
// Writes bytes that start with the version header to the game path name
// atomically (making its folder when it is missing). A failure is logged.
bool CommitRecordFile(const std::string& name, const RecordWriter& out);
// A writer that already holds the version header.
RecordWriter OpenRecordFileWrite();

// How a record file load ended.
enum class LoadResult { Loaded, Missing, Newer, Damaged };

// Reads one record file. A damaged body (a bad count or text length, more
// blocks or texts than the record has) fails the load with one report line
// naming the file, the problem and its byte offset; the record may then hold
// part of the file, so callers that must keep their old values read into a
// scratch copy. A file that ends early loads what it holds, with one report
// line naming the file and the byte where it ended.
LoadResult LoadRecordFile(cRecord& record, const std::string& name, FileKind kind = FileKind::PlayerFile);
bool SaveRecordFile(cRecord& record, const std::string& name);
// The report line for a reader that failed: file, problem, byte offset.
void ReportReadError(const RecordReader& in);
// The report line for a reader whose file ended early; nothing otherwise.
void ReportShortEnd(const RecordReader& in);

// The two load-failure messages (newer version, or unreadable), to the report,
// the error channel and an error box. name is Shift_JIS.
void ReportLoadFailure(const std::string& name, bool newer);
