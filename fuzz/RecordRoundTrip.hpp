#pragma once
// For targets over one record file: the bytes read as the player reads its
// files (short ends kept or not), and a record that reads must write back to
// bytes that read again and write the same.
#include <cstdlib>
#include <string>

#include "data/Record.hpp"

namespace fuzzrecord {

// True when `record` read from `bytes`; aborts when what it wrote does not
// come back the same.
template <class R>
bool ReadsAndRoundTrips(const std::string& bytes, bool shortEnds, R& record) {
  auto in = OpenRecordBytes(bytes, "fuzz");
  if (!in) return false;
  in->AllowShortEnd(shortEnds);
  if (!record.ReadRecord(*in)) return false;
  RecordWriter out = OpenRecordFileWrite();
  record.WriteRecord(out);
  auto again = OpenRecordBytes(out.Bytes(), "again");
  R second;
  RecordWriter rewritten = OpenRecordFileWrite();
  if (!again || !second.ReadRecord(*again)) std::abort();
  second.WriteRecord(rewritten);
  if (rewritten.Bytes() != out.Bytes()) std::abort();
  return true;
}

}  // namespace fuzzrecord
