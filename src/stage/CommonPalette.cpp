/*
 * Reads and writes the common palette record and holds the instance the game runs with. A read
 * runs under the exception guard and notes whether the base body held more than an empty one. It
 * then reads the block, character and item lists. With load rules on, entry 0 of each list is
 * reset and references are checked against these lists' own sizes. LoadCommonPalette reads into a
 * temporary and moves it over the target only after a successful read.
 */
#include "stage/CommonPalette.hpp"

#include "data/GamePath.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "stage/PaletteRefs.hpp"
#include "stage/ReadGuard.hpp"

const char* const kCommonPalettePath = "data\\CommonPalette.cplt4";

namespace {
// A base body of no field blocks and no texts: N = 0, M = 0.
constexpr std::size_t kEmptyBodyBytes = 8;
}  // namespace

cCommonPalette& CommonPalette() {
  static cCommonPalette palette;
  return palette;
}

bool cCommonPalette::Read(RecordReader& in, const FlowReadContext& ctx) {
  return ReadGuarded(in, [&] { return ReadParts(in, ctx); });
}

bool cCommonPalette::ReadParts(RecordReader& in, const FlowReadContext& ctx) {
  const std::size_t start = in.Offset();
  if (!ReadFields(in)) return false;
  // An empty base body is 8 bytes. Anything longer means text was stored, so WriteRecord can
  // reproduce the same form.
  bStoresName = in.Offset() - start > kEmptyBodyBytes;
  if (!ReadRecordList(in, blocks, ctx) || !ReadRecordList(in, charas, ctx) || !ReadRecordList(in, items, ctx))
    return false;
  if (!ctx.loadRules) return true;
  ResetFirstEntries();
  PaletteSizes sizes;
  // Only the common sizes are set; stage sizes stay -1, so references of kind stage are left
  // untouched here.
  sizes.common = {Size(blocks), Size(charas), Size(items)};
  RepairPaletteRefs(blocks, charas, items, sizes);
  return true;
}

void cCommonPalette::WriteRecord(RecordWriter& out) {
  // A body that stored nothing and still has no name is written as two zero int32s, the 8-byte
  // empty form.
  if (bStoresName || !sName.empty()) {
    WriteFields(out);
  } else {
    out.WriteInt32(0);
    out.WriteInt32(0);
  }
  WriteRecordList(out, blocks);
  WriteRecordList(out, charas);
  WriteRecordList(out, items);
}

void cCommonPalette::ResetFirstEntries() {
  if (!blocks.empty()) blocks[0] = cStageBlock::Empty();
  if (!charas.empty()) charas[0] = cStageChara::Empty();
  if (!items.empty()) items[0] = cStageItem::Empty();
}

bool LoadCommonPalette(cCommonPalette& palette, const std::string& gamePath, const FlowReadContext& defaults) {
  auto in = OpenRecordFileRead(gamePath, FileKind::CommonPalette);
  if (!in) return false;
  // Like stages, the palette is damaged when it ends early.
  in->AllowShortEnd(false);
  FlowReadContext ctx = defaults;
  ctx.version = in->Version();
  // Reading into a local object means a failed read leaves `palette` as it was.
  cCommonPalette read;
  if (!read.Read(*in, ctx)) {
    LogReport("%s: %s at byte %zu", SjisToUtf8(gamePath).c_str(), in->Error().c_str(), in->ErrorOffset());
    return false;
  }
  palette = std::move(read);
  return true;
}
