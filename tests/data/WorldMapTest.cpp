// The world map file: its layout, what each older version lacks, and the ten
// fixed terrain kinds of maps before version 812.
#include <gtest/gtest.h>

#include "core/Text.hpp"
#include "data/DataFixtures.hpp"
#include "data/PlayerFiles.hpp"
#include "data/WorldMap.hpp"

using datatest::Bytes;

namespace {

// A map file as a writer of `version` made it.
std::string MapFileAsVersion(WorldMapData& m, int version) {
  // A point is written as its body, then its entry count, then each entry's body. Both point lists
  // use this form.
  auto points = [&](std::vector<MapPoint>& list) {
    Bytes b;
    b.I32(static_cast<std::int32_t>(list.size()));
    for (MapPoint& p : list) {
      b.Append(datatest::BodyAsVersion(p, version)).I32(static_cast<std::int32_t>(p.entries.size()));
      for (MapEntry& e : p.entries) b.Append(datatest::BodyAsVersion(e, version));
    }
    return b.str();
  };
  Bytes b;
  // Header order is version, map body, terrain count and terrains, tile count and tiles, then the
  // two point lists.
  b.I32(version).Append(datatest::BodyAsVersion(m, version)).I32(static_cast<std::int32_t>(m.terrains.size()));
  for (MapTerrain& t : m.terrains) b.Append(datatest::BodyAsVersion(t, version));
  b.I32(static_cast<std::int32_t>(m.tiles.size()));
  for (int tile : m.tiles) b.I32(tile);
  return b.Append(points(m.points)).Append(points(m.points2)).str();
}

// A 3 x 2 map stored with pitch 4, two terrain kinds, a point with a road and
// a stage entry, and one point in the second list.
WorldMapData SampleMap() {
  WorldMapData m;
  m.nWidth = 3, m.nHeight = 2, m.nPitch = 4, m.nPitchShift = 2;
  m.nStartX = 1, m.nStartY = 1, m.nBackColour = 9, m.bBackPicture = 1;
  m.text1 = "first", m.backPicture = "bmp\\back\\map.bmp";
  m.terrains.resize(2);
  m.terrains[1].bBlocked = 1, m.terrains[1].nPicture = 7, m.terrains[1].name = "rock", m.terrains[1].text2 = "x";
  // Tiles are stored row by row at the pitch, so 2 rows × pitch 4 = 8 values. Column 3 of each row
  // lies beyond the width of 3.
  m.tiles = {0, 1, 0, 0, 1, 1, 0, 0};
  m.points.resize(1);
  MapPoint& p = m.points[0];
  p.x = 2, p.y = 1, p.name = "town";
  p.entries.resize(2);
  p.entries[0].nKind = kMapRoad;
  MapEntry& stage = p.entries[1];
  stage.nStage = 4, stage.nCondSwitch = 3, stage.nCondCompare = 6, stage.nRequiredScore = 500;
  stage.nStart[0] = 1, stage.nStart[1] = 5, stage.nStart[2] = 2;
  stage.caption = "Stage 4", stage.stageFile = "data\\stg4\\s4.stg4";
  m.points2.resize(1);
  m.points2[0].name = "kept";
  return m;
}

TEST(WorldMap, CurrentFileLayout) {
  WorldMapData m;
  m.nWidth = 25, m.nPitch = 32, m.nPitchShift = 5, m.text1 = "a";
  m.terrains.resize(1);
  m.tiles = {3};
  m.points.resize(1);
  std::string terrain = Bytes().I32(3).I32(0).I32(0).I32(0).I32(2).I32(1).I32(1).str();
  std::string entry = Bytes().I32(14).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0)
                          .I32(0).I32(0).I32(0).I32(0).I32(2).I32(1).I32(1).str();
  std::string point = Bytes().I32(2).I32(0).I32(0).I32(1).I32(1).I32(1).Append(entry).str();
  // The exact bytes the current writer produces for a small map with one terrain, one tile and one
  // point, so any change in field order or count shows here.
  EXPECT_EQ(datatest::WriteBytes(m), Bytes()
                                         .I32(828)
                                         .I32(8).I32(25).I32(0).I32(32).I32(5).I32(0).I32(0).I32(0).I32(0)
                                         .I32(2).Text("a").I32(1)
                                         .I32(1).Append(terrain)
                                         .I32(1).I32(3)
                                         .I32(1).Append(point)
                                         .I32(0)
                                         .str());
}

TEST(WorldMap, EveryVersionReadsWhatItHolds) {
  struct Case {
    int version;
    int requiredScore;
    int start[3];
    std::size_t terrains;
  };
  // A file below 209 yields a required score of 0, one below 758 yields a zeroed start triple, and
  // one below 812 yields the ten fixed terrains instead of the file's two.
  const Case cases[] = {
      {100, 0, {0, 0, 0}, 10}, {208, 0, {0, 0, 0}, 10},  {209, 500, {0, 0, 0}, 10},
      {757, 500, {0, 0, 0}, 10}, {758, 500, {1, 5, 2}, 10}, {811, 500, {1, 5, 2}, 10},
      {812, 500, {1, 5, 2}, 2},  {828, 500, {1, 5, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    WorldMapData written = SampleMap();
    WorldMapData read;
    ASSERT_TRUE(datatest::ReadBytes(read, MapFileAsVersion(written, c.version)));
    EXPECT_EQ(read.nWidth, 3);
    EXPECT_EQ(read.nPitchShift, 2);
    EXPECT_EQ(read.backPicture, "bmp\\back\\map.bmp");
    EXPECT_EQ(read.tiles, SampleMap().tiles);
    ASSERT_EQ(read.points.size(), 1u);
    ASSERT_EQ(read.points[0].entries.size(), 2u);
    const MapEntry& stage = read.points[0].entries[1];
    EXPECT_EQ(stage.nStage, 4);
    EXPECT_EQ(stage.nCondCompare, 6);
    EXPECT_EQ(stage.nRequiredScore, c.requiredScore);
    EXPECT_EQ(std::vector<int>(stage.nStart, stage.nStart + 3), std::vector<int>(c.start, c.start + 3));
    EXPECT_EQ(stage.stageFile, "data\\stg4\\s4.stg4");
    EXPECT_EQ(read.points2.at(0).name, "kept");
    ASSERT_EQ(read.terrains.size(), c.terrains);
    // Written again, the file is a current one of what was read.
    WorldMapData again;
    // Once read, any version rewrites as a current file that reads back to identical bytes, so
    // upgraded values survive a save.
    ASSERT_TRUE(datatest::ReadBytes(again, datatest::WriteBytes(read)));
    EXPECT_EQ(datatest::WriteBytes(again), datatest::WriteBytes(read));
  }
}

TEST(WorldMap, MapsBefore812HaveTheTenFixedTerrains) {
  WorldMapData m = SampleMap();
  // Twelve terrains are written, including a text on kind 6, yet a version 811 read replaces them
  // all. Kinds 0 to 4 come back blocked, each picture equals its index, names take one of two
  // fixed texts, and text2 is empty.
  m.terrains.resize(12);
  m.terrains[6].text2 = "gone";
  WorldMapData read;
  ASSERT_TRUE(datatest::ReadBytes(read, MapFileAsVersion(m, 811)));
  ASSERT_EQ(read.terrains.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const MapTerrain& t = read.terrains[static_cast<std::size_t>(i)];
    EXPECT_EQ(t.bBlocked, i < 5 ? 1 : 0) << i;
    EXPECT_EQ(t.nPicture, i) << i;
    EXPECT_EQ(SjisToUtf8(t.name), i < 5 ? "移動不可" : "移動可") << i;
    EXPECT_EQ(t.text2, "") << i;
  }
}

class WorldMapFile : public datatest::GameDirTest {
 protected:
  void TearDown() override {
    // Each test ends with the progress limits set back to nullopt and 40.
    SetProgressLimits(std::nullopt, 40);
    datatest::GameDirTest::TearDown();
  }
};

TEST_F(WorldMapFile, LoadsWholeOrNotAtAll) {
  WorldMapData m = SampleMap();
  std::string file = datatest::WriteBytes(m);
  Write("data/WorldMap.dat", file);
  ASSERT_TRUE(LoadWorldMap(40));
  EXPECT_EQ(datatest::WriteBytes(WorldMap()), file);
  // A stored play outside the map goes to its start cell.
  GameProgress p;
  p.nMapX = 3, p.nMapY = 2;
  // Cell (3, 2) lies outside a 3 × 2 map, so the position moves to the map's start cell (1, 1).
  NormaliseProgress(p);
  EXPECT_EQ(p.nMapX, 1);
  EXPECT_EQ(p.nMapY, 1);

  // A damaged block count and a newer file are refused (a file cut short
  // loads what it holds, as every project file does).
  const std::string refused[] = {Bytes().I32(828).I32(-1).str(), Bytes().I32(829).Append(file.substr(4)).str()};
  for (const std::string& bytes : refused) {
    Write("data/WorldMap.dat", bytes);
    EXPECT_FALSE(LoadWorldMap(40));
    EXPECT_EQ(datatest::WriteBytes(WorldMap()), file);
  }
}

}  // namespace

// The entry a point offers: the first whose switch, variable and score
// conditions hold.
TEST(WorldMap, ThePointOffersItsFirstEntryWhoseConditionsHold) {
  struct Case {
    const char* what;
    int condSwitch, condVariable, value, compare, requiredScore;
    bool active;
  };
  // Switch 3 is on, variable 5 holds -6, the total score is 100.
  const Case cases[] = {
      {"no conditions", 0, 0, 0, 0, 0, true},
      {"switch on", 3, 0, 0, 0, 0, true},
      {"switch off", 4, 0, 0, 0, 0, false},
      {"negative switch: none", -1, 0, 0, 0, 0, true},
      {"v = c", 0, 5, -6, 0, 0, true},
      {"v != c", 0, 5, -6, 1, 0, false},
      {"v >= c", 0, 5, -6, 2, 0, true},
      {"v <= c", 0, 5, -7, 3, 0, false},
      {"v > c", 0, 5, -7, 4, 0, true},
      {"v < c", 0, 5, -6, 5, 0, false},
      {"|v| divisible by 3", 0, 5, 3, 6, 0, true},
      {"divisible by 0 always holds", 0, 5, 0, 6, 0, true},
      {"not divisible by 4", 0, 5, 4, 7, 0, true},
      {"not divisible by 0 never holds", 0, 5, 0, 7, 0, false},
      {"unknown comparison", 0, 5, -6, 8, 0, false},
      {"score reached", 0, 0, 0, 0, 100, true},
      {"score short", 0, 0, 0, 0, 101, false},
  };
  GameProgress p;
  p.switches.assign(10, 0);
  p.switches[3] = 1;
  p.variables.assign(10, 0);
  p.variables[5] = -6;
  p.nTotalScore = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapPoint point;
    point.entries.resize(2);
    MapEntry& e = point.entries[0];
    e.nCondSwitch = c.condSwitch;
    e.nCondVariable = c.condVariable;
    e.nCondValue = c.value;
    e.nCondCompare = c.compare;
    e.nRequiredScore = c.requiredScore;
    // The second entry needs switch 4, which is off, so a null result shows that the first entry
    // failed and no later one was taken instead.
    point.entries[1].nCondSwitch = 4;  // never active here
    const MapEntry* active = ActiveEntry(point, p);
    EXPECT_EQ(active, c.active ? &point.entries[0] : nullptr);
  }
}

TEST(WorldMap, TerrainBlocksByItsKindAndTheMapEdge) {
  WorldMapData map;
  map.nWidth = 25;
  map.nHeight = 3;
  map.nPitch = 32;
  map.nPitchShift = 5;
  map.terrains.resize(2);
  map.terrains[1].bBlocked = 1;
  map.tiles.assign(32 * 3, 0);
  // A tile's index is y × pitch + x, so (3, 2) is 2 × 32 + 3 = 67.
  map.tiles[67] = 1;  // cell (3, 2)
  map.tiles[5] = 7;   // an unknown kind at (5, 0)
  EXPECT_TRUE(TerrainBlocked(map, 3, 2));
  EXPECT_FALSE(TerrainBlocked(map, 2, 2));
  // Kind 7 lies outside the two terrains and counts as blocked, as do x = 25 (equal to the width)
  // and y = -1.
  EXPECT_TRUE(TerrainBlocked(map, 5, 0));
  EXPECT_TRUE(TerrainBlocked(map, 25, 0));
  EXPECT_TRUE(TerrainBlocked(map, 0, -1));
}
