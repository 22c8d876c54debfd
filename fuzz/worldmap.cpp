// data\WorldMap.dat from arbitrary bytes, read as the player reads it (short
// ends kept or not, by the input's size). A map that reads must write back to
// bytes that read again and write the same; then every cell around its start
// and its points is looked up, and a play record is brought within its
// bounds, without a fault (the sanitizers catch overflows and bad shifts).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "RecordRoundTrip.hpp"
#include "data/GameProgress.hpp"
#include "data/WorldMap.hpp"

namespace {
void LookAround(const WorldMapData& map, long long x, long long y) {
  for (long long dy = -8; dy <= 8; ++dy)
    for (long long dx = -10; dx <= 10; ++dx) {
      const MapTerrain* terrain = TerrainAt(map, x + dx, y + dy);
      if (terrain && (terrain < map.terrains.data() || terrain >= map.terrains.data() + map.terrains.size()))
        std::abort();
    }
  for (int x32 : {std::numeric_limits<int>::min(), -1, 0, map.nWidth - 1, map.nWidth, std::numeric_limits<int>::max()})
    (void)TerrainBlocked(map, x32, static_cast<int>(y));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WorldMapData map;
  if (!fuzzrecord::ReadsAndRoundTrips(bytes, size % 2 == 0, map)) return 0;

  LookAround(map, map.nStartX, map.nStartY);
  GameProgress progress;
  progress.switches.assign(8, 1);
  progress.variables.assign(8, 3);
  for (const MapPoint& point : map.points) {
    LookAround(map, point.x, point.y);
    if (PointAt(map, point.x, point.y) == nullptr) std::abort();
    if (const MapEntry* e = ActiveEntry(point, progress)) (void)EntryCleared(*e, progress);
  }
  progress.nMapX = std::numeric_limits<int>::max();
  progress.nMapY = map.nHeight;
  const MapBounds bounds = map.Bounds();
  progress.Normalise(&bounds, 3);
  return 0;
}
