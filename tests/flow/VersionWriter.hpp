#pragma once
// Writes records the way an editor of an older version wrote them: the field
// blocks and texts that version registers, then each record's trailing data in
// that version's layout. Tests build their old files with it.
#include <string>
#include <type_traits>
#include <vector>

#include "data/Record.hpp"
#include "flow/EdFlow.hpp"

namespace oldfiles {

// Makes the record writers below (and those of other test folders) visible to
// the list writer at instantiation.
struct Tag {};

template <class R>
void WriteBody(R& r, int version, RecordWriter& out) {
  std::vector<std::pair<const void*, std::size_t>> fields;
  std::vector<const std::string*> texts;
  r.VisitFields(version, [&](const char*, auto& m) {
    if constexpr (std::is_same_v<std::decay_t<decltype(m)>, std::string>)
      texts.push_back(&m);
    else
      fields.push_back({&m, sizeof m});
  });
  out.WriteInt32(static_cast<std::int32_t>(fields.size()));
  for (auto& [p, n] : fields) out.Write(p, n);
  out.WriteInt32(static_cast<std::int32_t>(texts.size()));
  for (auto* t : texts) {
    out.WriteInt32(static_cast<std::int32_t>(t->size() + 1));
    if (!t->empty()) {
      out.Write(t->data(), t->size());
      out.Write("", 1);
    }
  }
}


inline void Write(cEdCond& c, int v, RecordWriter& out, Tag = {}) { WriteBody(c, v, out); }

inline void Write(cEdKeyCond& k, int v, RecordWriter& out, Tag = {}) {
  WriteBody(k, v, out);
  WriteCountedArray(out, k.abKeys);
}

template <class R>
void WriteList(std::vector<R>& list, int v, RecordWriter& out) {
  out.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& r : list) Write(r, v, out, Tag{});  // Tag: found late, by argument lookup
}

inline void Write(cEdCmd& c, int v, RecordWriter& out, Tag = {}) {
  WriteBody(c, v, out);
  out.WriteInt32(c.move ? 1 : 0);
  if (c.move) WriteBody(*c.move, v, out);
  out.WriteInt32(c.shot ? 1 : 0);
  if (c.shot) WriteBody(*c.shot, v, out);
  if (v >= 764) {
    out.WriteInt32(c.condList ? 1 : 0);
    if (c.condList) {
      WriteBody(*c.condList, v, out);
      if (v >= 766) WriteList(c.condList->conds, v, out);
    }
  }
  WriteList(c.flows, v, out);
  WriteCountedArray(out, c.aParams);
}

inline void Write(cEdFlow& f, int v, RecordWriter& out, Tag = {}) {
  WriteBody(f, v, out);
  WriteList(f.conds, v, out);
  WriteList(f.keyConds, v, out);
  WriteList(f.cmds, v, out);
}

// A file of the given version holding one record.
template <class R>
std::string FileOf(R& r, int v) {
  RecordWriter out;
  out.WriteInt32(v);
  Write(r, v, out);
  return out.Bytes();
}

// Reads one record from file bytes as the readers do (the header sets the
// file version).
template <class R>
bool ReadFile(const std::string& bytes, R& r, FlowReadContext ctx = {}) {
  RecordReader in(bytes, "test");
  std::int32_t v = 0;
  if (!in.ReadInt32(v)) return false;
  in.SetVersion(v);
  ctx.version = v;
  return r.Read(in, ctx) && in.AtEnd();
}

}  // namespace oldfiles

// The offset of the first byte where two files differ (-1 when equal), so that
// a failing comparison of large files says where instead of printing them.
inline long long FirstDifference(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long long>(i);
  return a.size() == b.size() ? -1 : static_cast<long long>(n);
}
