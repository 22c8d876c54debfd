#pragma once
// A record whose fields are listed once, in file order, by a visitor
// (`VisitFields(version, v)` calls v(name, member) for each field block and
// text). Registration with the framing and the JSON form of the data tool both
// walk that one list, so a field cannot be registered without a name or named
// without being registered.
#include <cstring>
#include <string>
#include <type_traits>

#include "data/Record.hpp"

class cFieldRecord : public cRecord {
 public:
  cFieldRecord() = default;
  cFieldRecord(const cFieldRecord&) = default;
  cFieldRecord& operator=(const cFieldRecord&) = default;
  // Records move without throwing (their registration lists are not carried
  // over), so that growing lists of them move rather than copy.
  cFieldRecord(cFieldRecord&&) noexcept {}
  cFieldRecord& operator=(cFieldRecord&&) noexcept { return *this; }

  bool ReadRecord(RecordReader& in) override { return ReadFields(in); }
  void WriteRecord(RecordWriter& out) override { WriteFields(out); }

 protected:
  // The framing's record body, read and written straight from the visitor:
  // a stage holds hundreds of thousands of records, so no registration lists
  // are built for them (the lists would take more memory than the stage).
  virtual bool ReadFields(RecordReader& in) = 0;
  virtual void WriteFields(RecordWriter& out) = 0;

  template <class R>
  static bool ReadVisited(R& record, RecordReader& in) {
    const std::size_t start = in.Offset();
    const int version = in.Version();
    std::int32_t n = 0;
    if (!in.ReadInt32(n)) return false;
    std::int32_t blocks = 0;
    bool ok = true;
    // The usual case, a file of this version that holds every block: the
    // blocks are copied one after another from one checked run of bytes.
    static const FieldCounts current = CountFields(record);
    const char* run = version == kDataVersion && n == static_cast<std::int32_t>(current.fields)
                          ? in.Take(current.blockBytes)
                          : nullptr;
    if (run) {
      record.VisitFields(version, [&](const char*, auto& member) {
        if constexpr (!IsText<std::decay_t<decltype(member)>>) {
          std::memcpy(&member, run, sizeof member);
          run += sizeof member;
        }
      });
      blocks = n;
    } else if (n >= 0)
      record.VisitFields(version, [&](const char*, auto& member) {
        if constexpr (!IsText<std::decay_t<decltype(member)>>) {
          if (blocks++ < n && ok) ok = in.ReadRaw(member);
        }
      });
    // Counts the record does not have go the framing's way, which reports them.
    if (n < 0 || n > blocks) return ReadRegistered(record, in, start);
    std::int32_t m = 0;
    if (!ok || !in.ReadInt32(m)) return false;
    std::int32_t texts = 0;
    if (m >= 0)
      record.VisitFields(version, [&](const char*, auto& member) {
        if constexpr (IsText<std::decay_t<decltype(member)>>) {
          if (texts++ < m && ok) {
            ok = ReadText(in, member);
            if (ok && in.StripCR()) std::erase(member, '\r');
          }
        }
      });
    if (m < 0 || m > texts) return ReadRegistered(record, in, start);
    return ok;
  }

  template <class R>
  static void WriteVisited(R& record, RecordWriter& out) {
    static const FieldCounts n = CountFields(record);
    out.WriteInt32(static_cast<std::int32_t>(n.fields));
    // The blocks go into room made for all of them at once.
    char* to = out.Extend(n.blockBytes);
    record.VisitFields(kDataVersion, [&](const char*, auto& member) {
      if constexpr (!IsText<std::decay_t<decltype(member)>>) {
        std::memcpy(to, &member, sizeof member);
        to += sizeof member;
      }
    });
    out.WriteInt32(static_cast<std::int32_t>(n.texts));
    record.VisitFields(kDataVersion, [&](const char*, auto& member) {
      if constexpr (IsText<std::decay_t<decltype(member)>>) WriteText(out, member);
    });
  }

  template <class T>
  static constexpr bool IsText = std::is_same_v<T, std::string>;

  struct FieldCounts {
    std::size_t fields = 0;
    std::size_t texts = 0;
    std::size_t blockBytes = 0;  // all blocks together
  };
  // How many blocks and texts the current layout of a record type has.
  template <class R>
  static FieldCounts CountFields(R& record) {
    FieldCounts n;
    record.VisitFields(kDataVersion, [&](const char*, auto& member) {
      if constexpr (IsText<std::decay_t<decltype(member)>>) {
        ++n.texts;
      } else {
        ++n.fields;
        n.blockBytes += sizeof member;
      }
    });
    return n;
  }

  // One field block (a value or a fixed array of values) or one text.
  template <class T>
  void Register(T& member) {
    if constexpr (IsText<T>)
      AddString(member);
    else
      AddField(member);
  }

 private:
  // The record read again from `start` through the registration lists.
  static bool ReadRegistered(cFieldRecord& record, RecordReader& in, std::size_t start) {
    in.Rewind(start);
    BorrowedLists borrowed(record);
    return record.cRecord::ReadRecord(in);
  }
};

// Defines RegisterFields from the record's VisitFields.
#define TARVIK_REGISTER_BY_VISIT                                                \
  void RegisterFields(int version) override {                                   \
    ClearFields();                                                              \
    static const FieldCounts counts = CountFields(*this);                      \
    ReserveFields(counts.fields, counts.texts);                                 \
    VisitFields(version, [this](const char*, auto& member) { Register(member); }); \
  }                                                                             \
  bool ReadFields(RecordReader& in) override { return ReadVisited(*this, in); } \
  void WriteFields(RecordWriter& out) override { WriteVisited(*this, out); }
