// data\WorldMap.dat: the world map of story play.
#include "../Kinds.hpp"
#include "data/WorldMap.hpp"

namespace {
// A map point is its plain fields with its nested list under "entries". The converters are built
// once and serve both point lists.
const auto PointToJson = NestedListToJson(&MapPoint::entries, "entries");
const auto PointFromJson = NestedListFromJson(&MapPoint::entries, "entries");

// Tiles are dumped as one flat int32 array, and `points` and `points2` use the same point form.
json MapToJson(WorldMapData& m) {
  json j = FieldsToJson(m);
  j["terrains"] = ListToJson(m.terrains, PlainToJson<MapTerrain>);
  j["tiles"] = ArrayToJson(m.tiles);
  j["points"] = ListToJson(m.points, PointToJson);
  j["points2"] = ListToJson(m.points2, PointToJson);
  return j;
}

// The four list keys are kept out of the plain-field read. Each is replaced only when present, so
// a missing key leaves that member unchanged.
void MapFromJson(WorldMapData& m, const json& j, const std::string& where) {
  FieldsFromJson(m, j, where, {"terrains", "tiles", "points", "points2"});
  auto at = [&](const char* key) { return where + "." + key; };
  if (j.contains("terrains"))
    m.terrains = ListFromJson<MapTerrain>(j["terrains"], at("terrains"), PlainFromJson<MapTerrain>);
  if (j.contains("tiles")) m.tiles = ArrayFromJson<std::int32_t>(j["tiles"], at("tiles"));
  if (j.contains("points")) m.points = ListFromJson<MapPoint>(j["points"], at("points"), PointFromJson);
  if (j.contains("points2")) m.points2 = ListFromJson<MapPoint>(j["points2"], at("points2"), PointFromJson);
}

const bool registered = RegisterKind(RecordFileKind<WorldMapData>(
    "WorldMap", [](const std::string& n) { return n == "worldmap.dat"; }, MapToJson, MapFromJson));
}  // namespace
