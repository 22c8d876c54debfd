/*
 * Describes the field layouts of the world-map records, reads and writes their nested lists, keeps
 * the single map of the game, and answers play-time lookups on it. WorldMapData::ReadRecord takes
 * the base fields and then the terrain kinds, tile grid, points and second points, in that order.
 * WriteRecord emits them in the same order, and each point carries its own entry list the same
 * way. LoadWorldMap fills the shared map before its bounds go to the progress limits. PointAt,
 * ActiveEntry, TerrainAt and EntryCleared only read the map and the play's progress.
 */
#include "data/WorldMap.hpp"

#include <cstdlib>

#include "core/Text.hpp"
#include "data/PlayerFiles.hpp"
#include "data/ProjectPaths.hpp"

void MapTerrain::RegisterFields(int) {
  ClearFields();
  AddField(nUnused, "unused");
  AddField(bBlocked, "blocked");
  AddField(nPicture, "picture");
  AddString(name, "name");
  AddString(text2, "text2");
}

// The required score is registered only for versions above 208, and the three start values only
// above 757. For older versions these fields are not registered and keep their default of 0, so an
// old entry has no score bar.
void MapEntry::RegisterFields(int v) {
  ClearFields();
  AddField(nKind, "kind");
  AddField(nIconRow, "iconRow");
  AddField(nStage, "stage");
  AddField(bManual, "manual");
  AddField(bReentry, "reentry");
  AddField(nUnused, "unused");
  AddField(nCondSwitch, "condSwitch");
  AddField(nCondVariable, "condVariable");
  AddField(nCondValue, "condValue");
  AddField(nCondCompare, "condCompare");
  if (v > 208) AddField(nRequiredScore, "requiredScore");
  if (v > 757) {
    AddField(nStart[0], "startEnabled");
    AddField(nStart[1], "start1");
    AddField(nStart[2], "start2");
  }
  AddString(caption, "caption");
  AddString(stageFile, "stageFile");
}

void MapPoint::RegisterFields(int) {
  ClearFields();
  AddField(x, "x");
  AddField(y, "y");
  AddString(name, "name");
}

// The point's base fields come first and then its counted entry list. A failure in either fails
// the whole read, and WriteRecord keeps the same order so a written point reads back.
bool MapPoint::ReadRecord(RecordReader& in) { return cRecord::ReadRecord(in) && ReadCountedList(in, entries); }

void MapPoint::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, entries);
}

void WorldMapData::RegisterFields(int) {
  ClearFields();
  AddField(nWidth, "width");
  AddField(nHeight, "height");
  AddField(nPitch, "pitch");
  AddField(nPitchShift, "pitchShift");
  AddField(nStartX, "startX");
  AddField(nStartY, "startY");
  AddField(nBackColour, "backColour");
  AddField(bBackPicture, "backPicture");
  AddString(text1, "text1");
  AddString(backPicture, "backPictureFile");
}

namespace {
// Older maps have ten terrain kinds: 0 to 4 impassable, 5 to 9 passable, kind
// i drawn from map-chip cell i.
void UseFixedTerrains(std::vector<MapTerrain>& terrains) {
  // The list is resized to exactly ten whatever count was read. Extra kinds are dropped, missing
  // ones are added, and every field but nUnused is overwritten. For example, kind 3 becomes
  // blocked and is drawn from cell 3, while kind 7 becomes passable and is drawn from cell 7.
  terrains.resize(kOldTerrainCount);
  for (int i = 0; i < kOldTerrainCount; ++i) {
    MapTerrain& t = terrains[static_cast<std::size_t>(i)];
    t.bBlocked = i < 5;
    t.name = Utf8ToSjis(i < 5 ? "移動不可" : "移動可");
    t.nPicture = i;
    t.text2.clear();
  }
}
}  // namespace

bool WorldMapData::ReadRecord(RecordReader& in) {
  // The version is taken from the reader before any field is read, and the same value decides the
  // terrain replacement below.
  const int v = in.Version();
  if (!cRecord::ReadRecord(in) || !ReadCountedList(in, terrains) || !ReadCountedArray(in, tiles) ||
      !ReadCountedList(in, points) || !ReadCountedList(in, points2))
    return false;
  // The replacement runs only after every list has been read; a failed read returns before it and
  // leaves the lists as far as they got.
  if (v < kFixedTerrainVersion) UseFixedTerrains(terrains);
  return true;
}

void WorldMapData::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, terrains);
  WriteCountedArray(out, tiles);
  WriteCountedList(out, points);
  WriteCountedList(out, points2);
}

WorldMapData& WorldMap() {
  // A function-local static is built on first use, so every caller shares one map.
  static WorldMapData map;
  return map;
}

bool LoadWorldMap(int challengeStages) {
  // The bounds are handed on only after a successful load. On failure SetProgressLimits is not
  // called.
  if (!LoadPlayerFile(WorldMap(), paths::kWorldMap)) return false;
  SetProgressLimits(WorldMap().Bounds(), challengeStages);
  return true;
}

namespace {
// Any index outside the vector, negative ones included, reads as 0. A condition on a switch or
// variable the play does not hold therefore sees it as off or zero.
int Value(const std::vector<int>& values, int index) {
  return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index)] : 0;
}

// Cases 0 to 5 are plain comparisons, 6 tests that v is divisible by c and 7 that it is not, and
// any other value is false. Taking the absolute value lets a negative value divide: v = -9, c = 3
// gives 9 % 3 = 0, so case 6 holds. A divisor of 0 makes case 6 true and case 7 false, and the
// modulo is never reached.
bool Compare(int v, int c, int how) {
  switch (how) {
    case 0: return v == c;
    case 1: return v != c;
    case 2: return v >= c;
    case 3: return v <= c;
    case 4: return v > c;
    case 5: return v < c;
    case 6: return c == 0 || std::llabs(v) % c == 0;
    case 7: return c != 0 && std::llabs(v) % c != 0;
    default: return false;
  }
}
}  // namespace

// Entries are tried in list order and the first that passes every test wins. The result points
// into point.entries and stays valid only while that vector is unchanged.
const MapEntry* ActiveEntry(const MapPoint& point, const GameProgress& progress) {
  for (const MapEntry& e : point.entries) {
    if (e.nCondSwitch > 0 && Value(progress.switches, e.nCondSwitch) == 0) continue;
    if (e.nCondVariable != 0 && !Compare(Value(progress.variables, e.nCondVariable), e.nCondValue, e.nCondCompare))
      continue;
    if (progress.nTotalScore < e.nRequiredScore) continue;
    return &e;
  }
  return nullptr;
}

const MapPoint* PointAt(const WorldMapData& map, int x, int y) {
  // Linear scan; with several points on one cell only the first is ever found.
  for (const MapPoint& p : map.points)
    if (p.x == x && p.y == y) return &p;
  return nullptr;
}

const MapTerrain* TerrainAt(const WorldMapData& map, long long x, long long y) {
  if (x < 0 || y < 0 || x >= map.nWidth || y >= map.nHeight) return nullptr;
  // A row pitch of 2 to the power 32 or more (or below 1) holds no row of
  // any array there can be: such a map has no terrain.
  if (map.nPitchShift < 0 || map.nPitchShift > 31) return nullptr;
  // For example, pitch shift 6 and cell (3, 2) give tile 3 + (2 << 6) = 131. The shift is at most
  // 31 and y is below an int height, so the sum fits in 64 bits.
  const unsigned long long tile = static_cast<unsigned long long>(x) + (static_cast<unsigned long long>(y) << map.nPitchShift);
  if (tile >= map.tiles.size()) return nullptr;
  const int kind = map.tiles[static_cast<std::size_t>(tile)];
  // A stored kind outside the terrain list yields null rather than indexing past it.
  if (kind < 0 || kind >= static_cast<int>(map.terrains.size())) return nullptr;
  return &map.terrains[static_cast<std::size_t>(kind)];
}

bool TerrainBlocked(const WorldMapData& map, int x, int y) {
  const MapTerrain* terrain = TerrainAt(map, x, y);
  // A null terrain, from any of TerrainAt's rejections, counts as blocked.
  return !terrain || terrain->bBlocked != 0;
}

bool EntryCleared(const MapEntry& entry, const GameProgress& progress) {
  // The stage number is used directly as a switch index, so a stage whose number lies outside the
  // switches never counts as cleared.
  return Value(progress.switches, entry.nStage) != 0;
}
