/*
 * Serializes stage records into the byte layout of file version v through RecordWriter, and reads
 * such bytes back with the stage's own reader. StageFile writes, in order: the version, the stage
 * body, the record switches, the areas, the block, chara and item palettes, the placed blocks,
 * charas and items, then backgrounds and texts. The per-record Write overloads add position and
 * byte arrays after WriteBody.
 */
#pragma once
// Stage files as editors of older versions wrote them (see flow/VersionWriter.hpp).
#include "flow/VersionWriter.hpp"
#include "stage/Stage.hpp"

namespace oldfiles {

inline void Write(cStageBlock& b, int v, RecordWriter& out, Tag = {}) {
  WriteBody(b, v, out);
  // Two bytes are copied from the field's memory for each coordinate.
  out.Write(&b.x, 2);
  out.Write(&b.y, 2);
  WriteCountedArray(out, b.abBytes);
  WriteList(b.conds, v, out);
}

inline void Write(cStageChara& c, int v, RecordWriter& out, Tag = {}) {
  WriteBody(c, v, out);
  out.Write(&c.x, 2);
  out.Write(&c.y, 2);
  out.WriteInt32(c.nCarriedItem);
  WriteCountedArray(out, c.abFlags);
  WriteList(c.conds, v, out);
  WriteList(c.flows, v, out);
}

inline void Write(cStageItem& i, int v, RecordWriter& out, Tag = {}) {
  WriteBody(i, v, out);
  out.Write(&i.x, 2);
  out.Write(&i.y, 2);
  WriteCountedArray(out, i.abBytes);
  WriteList(i.conds, v, out);
  WriteList(i.flows, v, out);
}

inline void Write(cStageBackground& b, int v, RecordWriter& out, Tag = {}) { WriteBody(b, v, out); }
inline void Write(cStageText& t, int v, RecordWriter& out, Tag = {}) { WriteBody(t, v, out); }

template <class R>
void WritePlaced(std::vector<R>& list, int v, RecordWriter& out) {
  // WritePlaced writes the count, then a zero int32 before each record.
  out.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& r : list) {
    out.WriteInt32(0);
    Write(r, v, out);
  }
}

// The whole stage file of version v; endValue is written from 173 on.
inline std::string StageFile(cStage& s, int v, std::int32_t endValue = END_MARKER) {
  RecordWriter out;
  out.WriteInt32(v);
  WriteBody(s, v, out);
  WriteCountedArray(out, s.recordSwitches);
  for (auto& a : s.areas) WriteBody(a, v, out);
  WriteList(s.blockPalette, v, out);
  WriteList(s.charaPalette, v, out);
  WriteList(s.itemPalette, v, out);
  WritePlaced(s.blocks, v, out);
  WritePlaced(s.charas, v, out);
  WritePlaced(s.items, v, out);
  WriteList(s.backgrounds, v, out);
  WriteList(s.texts, v, out);
  // Files before version 173 end without this value.
  if (v >= 173) out.WriteInt32(endValue);
  return out.Bytes();
}

inline bool ReadStage(const std::string& bytes, cStage& s, const cCommonPalette* common = nullptr,
                      FlowReadContext flow = {}) {
  RecordReader in(bytes, "test.stg4_000");
  std::int32_t v = 0;
  if (!in.ReadInt32(v)) return false;
  // The version from the first four bytes steers both the reader and the flow context, so nested
  // records parse by that version.
  in.SetVersion(v);
  StageReadContext ctx;
  ctx.flow = flow;
  ctx.flow.version = v;
  ctx.common = common;
  // Trailing bytes after a successful Read still make this fail.
  return s.Read(in, ctx) && in.AtEnd();
}

}  // namespace oldfiles
