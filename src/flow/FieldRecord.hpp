#pragma once
// A record whose fields are listed once, in file order, by a visitor
// (`VisitFields(version, v)` calls v(name, member) for each field block and
// text). Registration with the framing and the JSON form of the data tool both
// walk that one list, so a field cannot be registered without a name or named
// without being registered.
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
  // The framing's record body. The registration lists are let go afterwards:
  // a stage holds hundreds of thousands of records, every read and write
  // registers again anyway, and the lists would take more memory than the
  // stage itself.
  bool ReadFields(RecordReader& in) {
    bool ok = cRecord::ReadRecord(in);
    ReleaseFields();
    return ok;
  }
  void WriteFields(RecordWriter& out) {
    cRecord::WriteRecord(out);
    ReleaseFields();
  }

  template <class T>
  static constexpr bool IsText = std::is_same_v<T, std::string>;

  struct FieldCounts {
    std::size_t fields = 0;
    std::size_t texts = 0;
  };
  // How many blocks and texts the current layout of a record type has.
  template <class R>
  static FieldCounts CountFields(R& record) {
    FieldCounts n;
    record.VisitFields(kDataVersion, [&](const char*, auto& member) {
      if constexpr (IsText<std::decay_t<decltype(member)>>)
        ++n.texts;
      else
        ++n.fields;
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
};

// Defines RegisterFields from the record's VisitFields.
#define TARVIK_REGISTER_BY_VISIT                                                \
  void RegisterFields(int version) override {                                   \
    ClearFields();                                                              \
    static const FieldCounts counts = CountFields(*this);                      \
    ReserveFields(counts.fields, counts.texts);                                 \
    VisitFields(version, [this](const char*, auto& member) { Register(member); }); \
  }
