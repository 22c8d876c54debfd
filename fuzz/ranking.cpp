// Ranking files from arbitrary bytes, read as the player reads its files
// (short ends kept or not, by the input's size). A ranking that reads must
// write back to bytes that read again and write the same; every table then
// takes a new entry of each rank and shows its clear times.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "RecordRoundTrip.hpp"
#include "data/Ranking.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RankingData ranking;
  if (!fuzzrecord::ReadsAndRoundTrips(bytes, size % 2 == 0, ranking)) return 0;
  for (int category = -1; category <= static_cast<int>(ranking.tables.size()); ++category) {
    const std::size_t before =
        category >= 0 && category < static_cast<int>(ranking.tables.size()) ? ranking.tables[category].entries.size() : 0;
    for (int value : {-2147483647 - 1, -1, 0, 1, 2147483647}) {
      const int place = InsertRanking(ranking, category, "ABC", value);
      if (place >= 0 && static_cast<std::size_t>(place) >= before) std::abort();
    }
    if (category >= 0 && category < static_cast<int>(ranking.tables.size())) {
      // A registration never changes the length of a table.
      if (ranking.tables[category].entries.size() != before) std::abort();
      for (const RankingEntry& e : ranking.tables[category].entries) (void)FormatClearTime(e.nValue);
    }
  }
  return 0;
}
