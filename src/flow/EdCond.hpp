#pragma once
// Conditions and key steps of flows: cEdCond (one condition, also the element
// of a command's cCondList and of the appearance conditions of placed objects),
// cEdKeyCond (one step of a key sequence) and cCondList.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "flow/FieldRecord.hpp"
#include "flow/FlowReadContext.hpp"

class cEdCond : public cFieldRecord {
 public:
  std::int8_t nKind = 0;
  std::int32_t nValue = 0;
  std::int32_t nRandLow = 0;
  std::int32_t nRandHigh = 0;
  std::int8_t nLeftObj = 0;
  std::int8_t nLeftStatus = 0;
  std::int8_t nLeftSide = 0;
  std::int8_t nLeftTable = 0;
  std::int16_t nLeftIndex = 0;
  std::int8_t nRightSide = 0;
  std::int8_t nRightObj = 0;
  std::int8_t nRightStatus = 0;
  std::int8_t nRightTable = 0;
  std::int16_t nRightIndex = 0;
  std::int8_t nCompare = 0;
  std::int8_t bPercent = 0;
  std::int8_t nMeasure = 0;

  template <class V>
  void VisitFields(int version, V&& v) {
    // Files before 110 hold two int16 after the value, read and dropped.
    static thread_local std::int16_t dropped[2];
    v("kind", nKind);
    v("value", nValue);
    if (version >= 110) {
      v("randLow", nRandLow);
      v("randHigh", nRandHigh);
      v("leftObj", nLeftObj);
      v("leftStatus", nLeftStatus);
    } else {
      v("dropped0", dropped[0]);
      v("dropped1", dropped[1]);
    }
    if (version >= 110) {
      v("leftSide", nLeftSide);
      v("leftTable", nLeftTable);
      v("leftIndex", nLeftIndex);
      v("rightSide", nRightSide);
      v("rightObj", nRightObj);
      v("rightStatus", nRightStatus);
      v("rightTable", nRightTable);
      v("rightIndex", nRightIndex);
    }
    v("compare", nCompare);
    if (version >= 43) v("bPercent", bPercent);
    v("measure", nMeasure);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  // The conversions for files older than version 828.
  void Upgrade(int version);
};

class cEdKeyCond : public cFieldRecord {
 public:
  std::int8_t bRelDir = 0;
  std::int16_t nMinTime = 0;
  std::int16_t nMaxTime = 0;
  std::int8_t bAnyTime = 0;
  std::int8_t nKeyMode = 0;
  // One mark per key slot: 0 not used, 1 pressed, 2 released.
  std::vector<std::uint8_t> abKeys;

  template <class V>
  void VisitFields(int, V&& v) {
    v("bRelDir", bRelDir);
    v("nMinTime", nMinTime);
    v("nMaxTime", nMaxTime);
    v("bAnyTime", bAnyTime);
    v("nKeyMode", nKeyMode);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;
};

class cCondList : public cFieldRecord {
 public:
  std::int8_t bEnabled = 0;
  std::int8_t nCondMode = 0;
  std::vector<cEdCond> conds;

  template <class V>
  void VisitFields(int, V&& v) {
    v("enabled", bEnabled);
    v("nCondMode", nCondMode);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;
};

// Reads k records into list, one after another (k was checked against what
// the file can still hold).
template <class R, class ReadOne>
bool ReadRecords(RecordReader& in, std::vector<R>& list, std::int32_t k, ReadOne&& readOne) {
  // Records take more room in memory than in the file: at most 64 MB is set
  // aside ahead, beyond that the list grows as records are really read, so a
  // damaged count costs little.
  constexpr std::size_t kReserveAtMost = (std::size_t{64} << 20) / sizeof(R);
  list.clear();
  list.reserve(std::min(static_cast<std::size_t>(k), kReserveAtMost));
  for (std::int32_t i = 0; i < k; ++i) {
    list.emplace_back();
    if (!readOne(list.back())) return false;
  }
  return true;
}

// Counted lists of flow records read with a context: int32 count, then the
// records; the count is checked against what the file can still hold.
template <class R>
bool ReadRecordList(RecordReader& in, std::vector<R>& list, const FlowReadContext& ctx) {
  std::int32_t k = 0;
  list.clear();
  if (!in.ReadCount(k, kMinRecordBytes)) return false;
  return ReadRecords(in, list, k, [&](R& r) { return r.Read(in, ctx); });
}

template <class R>
void WriteRecordList(RecordWriter& out, std::vector<R>& list) {
  out.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& r : list) r.WriteRecord(out);
}
