#include "data/WorldMap.hpp"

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
  const int v = fileVersion;
  if (!cRecord::ReadRecord(in) || !ReadCountedList(in, terrains) || !ReadCountedArray(in, tiles) ||
      !ReadCountedList(in, points) || !ReadCountedList(in, points2))
    return false;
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
  static WorldMapData map;
  return map;
}

bool LoadWorldMap(int challengeStages) {
  if (!LoadPlayerFile(WorldMap(), paths::kWorldMap)) return false;
  SetProgressLimits(WorldMap().Bounds(), challengeStages);
  return true;
}
