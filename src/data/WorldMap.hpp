#pragma once
// The world map of story play, "data\WorldMap.dat": its size and start cell,
// background, terrain kinds, tile grid and points, each point offering the
// first of its entries (stage, road or wall) whose conditions hold.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameProgress.hpp"
#include "data/Record.hpp"

// Files before this version hold any number of terrain kinds; they are made
// the ten fixed kinds of older maps.
constexpr int kFixedTerrainVersion = 812;
constexpr int kOldTerrainCount = 10;

struct MapTerrain : cRecord {
  int nUnused = 0;
  int bBlocked = 0;
  int nPicture = 0;  // cell of the map-chip picture: column index mod 5, row index div 5
  std::string name;
  std::string text2;
  void RegisterFields(int version) override;
};

// Entry kinds.
constexpr int kMapStage = 0, kMapRoad = 1, kMapWall = 2;

struct MapEntry : cRecord {
  int nKind = kMapStage;
  int nIconRow = 0;
  int nStage = 0;  // also the switch that marks the stage cleared
  int bManual = 0;
  int bReentry = 0;
  int nUnused = 0;
  int nCondSwitch = 0;    // 0 or less: no switch condition
  int nCondVariable = 0;  // 0: no variable condition
  int nCondValue = 0;
  int nCondCompare = 0;   // 0 to 7
  int nRequiredScore = 0;
  int nStart[3] = {0, 0, 0};  // start-point data: enabled, two values
  std::string caption;
  std::string stageFile;
  void RegisterFields(int version) override;
};

struct MapPoint : cRecord {
  int x = 0, y = 0;
  std::string name;
  std::vector<MapEntry> entries;
  MapPoint() : entries(1) {}
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

struct WorldMapData : cRecord {
  int nWidth = 0, nHeight = 0;
  int nPitch = 0, nPitchShift = 0;
  int nStartX = 0, nStartY = 0;
  int nBackColour = 0;
  int bBackPicture = 0;
  std::string text1;
  std::string backPicture;
  std::vector<MapTerrain> terrains;
  std::vector<std::int32_t> tiles;  // cell (x, y) at x + (y << pitch shift)
  std::vector<MapPoint> points;
  std::vector<MapPoint> points2;  // kept as read; not used in play

  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;

  MapBounds Bounds() const { return {nWidth, nHeight, nStartX, nStartY}; }
};

// The map of the game, loaded at start.
WorldMapData& WorldMap();

// Reads "data\WorldMap.dat" into the map and hands its bounds to the
// normalisation of stored plays. False (the map unchanged) when the file is
// missing, newer or damaged.
bool LoadWorldMap(int challengeStages);

// The first entry of a point whose conditions hold with the play's switches,
// variables and total score, or null.
const MapEntry* ActiveEntry(const MapPoint& point, const GameProgress& progress);
// The first point at a cell, or null.
const MapPoint* PointAt(const WorldMapData& map, int x, int y);
// The terrain of a cell (x + (y << pitch shift) in the tiles); null for a
// cell outside the map or the tiles, or an unknown terrain kind.
const MapTerrain* TerrainAt(const WorldMapData& map, long long x, long long y);
// Whether the terrain of a cell stops the figure (cells outside the map and
// unknown terrain do).
bool TerrainBlocked(const WorldMapData& map, int x, int y);
// A stage entry is cleared when the switch of its stage number is on.
bool EntryCleared(const MapEntry& entry, const GameProgress& progress);
