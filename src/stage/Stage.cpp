/*
 * Reads, writes and upgrades stage records and estimates their memory in play. A read runs under
 * the exception guard and checks the budget twice: the map size right after the fields, before any
 * list is read, and then the whole stage once all lists are in. After that, the trailing end int32
 * is consumed and older versions are upgraded. With load rules on, entry 0 of each palette is
 * reset and references are repaired against the common and stage palettes. ApplyHitLevel derives
 * every sub-step value from one level, and the constructor applies it too.
 */
#include "stage/Stage.hpp"

#include <algorithm>
#include <cstdio>

#include "stage/CommonPalette.hpp"
#include "stage/PaletteRefs.hpp"
#include "stage/StageBudget.hpp"

namespace {

// False (the read failed as over its budget) when `bytes` of play would follow.
bool WithinBudget(RecordReader& in, std::uint64_t bytes, const std::string& what) {
  // Sizes are reported in MiB by shifting right 20 bits.
  if (bytes <= kStagePlayBudget) return true;
  in.FailOverBudget(what + " would need " + std::to_string(bytes >> 20) + " MiB in play, more than " +
                    std::to_string(kStagePlayBudget >> 20));
  return false;
}

// Placed objects: int32 count, then per object an int32 (written as 0, ignored
// when read) and the record. A count whose objects alone would be over the
// budget is refused before any of them is read.
template <class R>
bool ReadPlacedList(RecordReader& in, std::vector<R>& list, const FlowReadContext& ctx, std::uint64_t bytesEach) {
  std::int32_t k = 0;
  list.clear();
  // Each object is at least an int32 plus kMinRecordBytes; ReadCount is given that as the least
  // size of one object.
  if (!in.ReadCount(k, sizeof(std::int32_t) + kMinRecordBytes)) return false;
  // The product is formed in 64 bits.
  if (!WithinBudget(in, static_cast<std::uint64_t>(k) * bytesEach, std::to_string(k) + " placed objects")) return false;
  // The int32 before each object is skipped without being looked at.
  return ReadRecords(in, list, k, [&](R& r) { return in.Skip(sizeof(std::int32_t)) && r.Read(in, ctx); });
}

template <class R>
void WritePlacedList(RecordWriter& out, std::vector<R>& list) {
  out.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& r : list) {
    // The zero fills the slot that the reader skips.
    out.WriteInt32(0);
    r.WriteRecord(out);
  }
}

template <class R>
bool ReadPlainList(RecordReader& in, std::vector<R>& list) {
  // The list is emptied before reading, so entries it held before are not kept.
  list.clear();
  return ReadCountedList(in, list);
}

}  // namespace

// A new stage has its empty template at index 0 of each palette and one solid-fill background. It
// has kStageTextCount texts and every record switch on. Areas 3 and 4 are closed on all four
// sides, and area 4 has margins of 10.
cStage::cStage() {
  blockPalette.push_back(cStageBlock::Empty());
  charaPalette.push_back(cStageChara::Empty());
  itemPalette.push_back(cStageItem::Empty());
  backgrounds.emplace_back();
  backgrounds[0].bSolidFill = 1;
  texts.resize(kStageTextCount);
  recordSwitches.assign(kRecordSwitchCount, 1);
  areas[3].bLeft = areas[3].bRight = areas[3].bTop = areas[3].bBottom = 1;
  areas[4].bLeft = areas[4].bRight = areas[4].bTop = areas[4].bBottom = 1;
  for (auto& m : areas[4].nMargin) m = 10;
  // Run last, so the derived sub-step values match s.nHitLevel.
  ApplyHitLevel(*this, s.nHitLevel);
}

StageReadContext CurrentStageReadContext() {
  StageReadContext ctx;
  ctx.flow = CurrentFlowReadContext(kDataVersion);
  // Common-kind references in a stage are checked against the running game's common palette.
  ctx.common = &CommonPalette();
  return ctx;
}

bool cStage::ReadRecord(RecordReader& in) {
  StageReadContext ctx = CurrentStageReadContext();
  // The file's version, not the current one, decides the end read and the upgrade.
  ctx.flow.version = in.Version();
  return Read(in, ctx);
}

bool cStage::Read(RecordReader& in, const StageReadContext& ctx) {
  return ReadGuarded(in, [&] { return ReadParts(in, ctx); });
}

bool cStage::ReadParts(RecordReader& in, const StageReadContext& ctx) {
  const FlowReadContext& fc = ctx.flow;
  if (!ReadFields(in)) return false;
  // The map is made at set-up, not here: its size is checked before the rest
  // of the file is read.
  if (!WithinBudget(in, PlayMapCells(s.nMapWidth, s.nMapHeight) * kCellBytes,
                    "a map of " + std::to_string(s.nMapWidth) + " x " + std::to_string(s.nMapHeight) + " blocks"))
    return false;
  // Switches are read as stored; Upgrade pads older files to kRecordSwitchCount.
  if (!ReadCountedArray(in, recordSwitches)) return false;
  for (auto& a : areas)
    if (!a.ReadRecord(in)) return false;
  if (!ReadRecordList(in, blockPalette, fc) || !ReadRecordList(in, charaPalette, fc) ||
      !ReadRecordList(in, itemPalette, fc))
    return false;
  // Each placed list uses its own per-object estimate; backgrounds and texts are not budgeted.
  if (!ReadPlacedList(in, blocks, fc, kPlacedBlockBytes) || !ReadPlacedList(in, charas, fc, kCharacterBytes) ||
      !ReadPlacedList(in, items, fc, kPlacedItemBytes) || !ReadPlainList(in, backgrounds) || !ReadPlainList(in, texts))
    return false;
  // This second check covers the map, placed objects and character clones together.
  if (std::string over = StageOverBudget(*this); !over.empty()) {
    in.FailOverBudget(over);
    return false;
  }
  // The end value is compared by the loader, which reads it from the end of
  // the file before the stage is read.
  std::int32_t end = 0;
  // Files of version 173 and later store an end int32. It is read here only to move past it.
  if (fc.version >= 173 && !in.ReadInt32(end)) return false;
  Upgrade(fc.version);
  if (fc.loadRules) {
    ResetPaletteEntries();
    // With a null common palette, its sizes stay -1 and kind-common references are kept.
    RepairPaletteRefs(ctx.common);
  }
  return true;
}

void cStage::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WriteCountedArray(out, recordSwitches);
  for (auto& a : areas) a.WriteRecord(out);
  WriteRecordList(out, blockPalette);
  WriteRecordList(out, charaPalette);
  WriteRecordList(out, itemPalette);
  WritePlacedList(out, blocks);
  WritePlacedList(out, charas);
  WritePlacedList(out, items);
  WriteCountedList(out, backgrounds);
  WriteCountedList(out, texts);
  // The end value comes last; the replay reader checks these final four bytes.
  out.WriteInt32(END_MARKER);
}

void cStage::Upgrade(int v) {
  // Each step applies to every version below its threshold, so a version 150 file goes through all
  // of them in order.
  if (v >= kDataVersion) return;
  if (v < 155) {
    std::copy(std::begin(s.nHeroContact), std::end(s.nHeroContact), s.nHeroContactFly);
    std::copy(std::begin(s.nCharaContact), std::end(s.nCharaContact), s.nCharaContactFly);
    s.bHeroContactBottom[0] = s.bHeroContactBottom[1] = 0;
    s.bCharaContactBottom[0] = s.bCharaContactBottom[1] = 0;
  }
  if (v < 166) s.nBgmParam = 1;
  if (v < 181) {
    // Switches an older file lacks are added as off, unlike a new stage where all are on. Switches
    // 3 and 4 are forced off.
    recordSwitches.resize(kRecordSwitchCount, 0);
    recordSwitches[3] = recordSwitches[4] = 0;
  }
  if (v < 183) s.bStatusBar = 1;
  if (v < 184) s.bShortClear = 0;
  if (v < 199) s.bKeepBgmOnRetry = 0;
  if (v < 200) {
    const std::int32_t heroBody[4] = {16, 24, 16, 16};
    const std::int32_t charaBody[4] = {16, 30, 16, 30};
    std::copy(std::begin(heroBody), std::end(heroBody), s.nHeroBody);
    std::copy(std::begin(charaBody), std::end(charaBody), s.nCharaBody);
    s.bHeroBodyBottom[0] = 1;
    s.bHeroBodyBottom[1] = 0;
    s.nHeroBoxValue[0] = 0;
    s.nHeroBoxRank[0] = 5;
    s.bCharaBodyBottom[0] = s.bCharaBodyBottom[1] = 1;
  }
  if (v < 225) s.bStartBanner = 0;
  if (v < 754) texts.resize(kStageTextCount);
}

void cStage::ResetPaletteEntries() {
  // Entry 0 of each palette is the empty template, whatever the file stored there.
  if (!blockPalette.empty()) blockPalette[0] = cStageBlock::Empty();
  if (!charaPalette.empty()) charaPalette[0] = cStageChara::Empty();
  if (!itemPalette.empty()) itemPalette[0] = cStageItem::Empty();
}

void cStage::RepairPaletteRefs(const cCommonPalette* common) {
  PaletteSizes sizes;
  if (common) sizes.common = {Size(common->blocks), Size(common->charas), Size(common->items)};
  sizes.stage = {Size(blockPalette), Size(charaPalette), Size(itemPalette)};
  ::RepairPaletteRefs(blocks, charas, items, sizes);
  ::RepairPaletteRefs(blockPalette, charaPalette, itemPalette, sizes);
}

void cStage::CopyPlayDataFrom(const cStage& other) {
  // Palettes are not copied, only the settings, texts, areas, switches and placed objects.
  sText = other.sText;
  s = other.s;
  nTicksPerTenth = other.nTicksPerTenth;
  blocks = other.blocks;
  charas = other.charas;
  items = other.items;
  backgrounds = other.backgrounds;
  texts = other.texts;
  areas = other.areas;
  recordSwitches = other.recordSwitches;
}

std::uint64_t StagePlayBytes(const cStage& stage) {
  std::uint64_t characters = 0;
  // Each character counts itself plus its clones, with negative clone counts taken as zero. Three
  // clones give 4, and -2 gives 1.
  for (const cStageChara& c : stage.charas) characters += static_cast<std::uint64_t>(std::max<int>(0, c.nClones)) + 1;
  return PlayMapCells(stage.s.nMapWidth, stage.s.nMapHeight) * kCellBytes + stage.blocks.size() * kPlacedBlockBytes +
         characters * kCharacterBytes + stage.items.size() * kPlacedItemBytes;
}

std::string StageOverBudget(const cStage& stage) {
  const std::uint64_t bytes = StagePlayBytes(stage);
  if (bytes <= kStagePlayBudget) return {};
  char text[200];
  // Text beyond 199 characters is cut by snprintf.
  std::snprintf(text, sizeof text, "a map of %d x %d blocks and %zu blocks, %zu characters, %zu items need %llu MiB in play, more than %llu MiB",
                stage.s.nMapWidth, stage.s.nMapHeight, stage.blocks.size(), stage.charas.size(), stage.items.size(),
                static_cast<unsigned long long>(bytes >> 20), static_cast<unsigned long long>(kStagePlayBudget >> 20));
  return text;
}

int FindHero(const cStage& stage) {
  // The hero is the first character with a nonzero picture and side 0; -1 when there is none.
  for (std::size_t i = 0; i < stage.charas.size(); ++i)
    if (stage.charas[i].nPicture != 0 && stage.charas[i].nSide == 0) return static_cast<int>(i);
  return -1;
}

void ApplyHitLevel(cStage& stage, int level) {
  // A level outside 1..19 (a damaged file) would give no sub-steps at all.
  level = std::clamp(level, kMinHitLevel, kMaxHitLevel);
  // Level 14 is fast with b = 4: 24 ticks per tenth, speed limit 60, 15 per step, gravity divided
  // by 16, fall threshold 32. Level 7 gives b = 7: 42 ticks, speed limit 42, 6 per step, threshold
  // 56.
  bool fast = level >= 11;
  int b = fast ? level - 10 : level;
  StageSettings& s = stage.s;
  s.nHitLevel = level;
  s.nSubSteps = b;
  s.dSubSteps = b;
  stage.nTicksPerTenth = 6 * b;
  s.dSubStepsSquared = static_cast<double>(b) * b;
  s.dSpeedLimit = fast ? 60.0 : 6.0 * b;
  s.dSpeedLimitPerStep = s.dSpeedLimit / b;
  s.dGravityPerStep = s.dGravity / (static_cast<double>(b) * b);
  s.nFallThreshold = 8 * b;
}
