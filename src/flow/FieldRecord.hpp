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
 protected:
  // One field block (a value or a fixed array of values) or one text.
  template <class T>
  void Register(T& member) {
    if constexpr (std::is_same_v<T, std::string>)
      AddString(member);
    else
      AddField(member);
  }
};

// Defines RegisterFields from the record's VisitFields.
#define TARVIK_REGISTER_BY_VISIT                                                \
  void RegisterFields(int version) override {                                   \
    ClearFields();                                                              \
    VisitFields(version, [this](const char*, auto& member) { Register(member); }); \
  }
