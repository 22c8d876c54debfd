/*
 * Finds and registers ranking places for a cleared stage. FindRankingPlaces loads the ranking
 * file, decides which categories are ranked, and trials each value on a copy.
 * RegisterRankingPlaces later inserts the reached values into the loaded ranking and saves it. The
 * RankingReach carries that loaded ranking between the two calls.
 */
#include "stage/scene/StageRanking.hpp"

#include "core/Checked.hpp"
#include "data/SystemData.hpp"
#include "stage/Stage.hpp"

namespace {
StartPoint StartOf(const GameProgress& p) { return {p.nStart[0] != 0, p.nStart[1], p.nStart[2]}; }

bool CategoryRanked(const SystemData& sys, int playKind, bool directStart, const cStage& stage, int category) {
  const bool recorded = category < static_cast<int>(stage.recordSwitches.size()) &&
                        stage.recordSwitches[static_cast<std::size_t>(category)] != 0;
  // A direct start skips the play kind's ranking settings entirely.
  if (directStart) return recorded;
  // A play kind outside the ranking settings ranks nothing.
  if (playKind < 0 || playKind >= static_cast<int>(sys.rankings.size())) return false;
  const RankingDef& def = sys.rankings[static_cast<std::size_t>(playKind)];
  const bool enabled = category < static_cast<int>(def.genres.size()) && def.genres[static_cast<std::size_t>(category)] != 0;
  return def.bOn && enabled && recorded;
}
}  // namespace

bool RankingReach::Reached() const {
  for (int p : places)
    if (p >= 0) return true;
  return false;
}

RankingReach FindRankingPlaces(const SystemData& sys, int playKind, bool directStart, const cStage& stage,
                               const GameProgress& progress, const std::array<int, kRankingCategories>& values) {
  RankingReach reach;
  reach.values = values;
  reach.applies = true;
  LoadRanking(reach.ranking, playKind, progress.stageFile, StartOf(progress));
  // A play kind without a ranking file (replay playback) shows its results
  // and reaches no place: there is nothing to register into.
  const bool hasFile = !reach.ranking.file.empty();
  for (int c = 0; c < kRankingCategories; ++c) {
    if (!CategoryRanked(sys, playKind, directStart, stage, c)) continue;
    reach.shown[static_cast<std::size_t>(c)] = true;
    if (!hasFile) continue;
    // Each trial runs on a fresh copy under an empty name, so each category's place is measured
    // against the loaded file alone.
    RankingData trial = reach.ranking;
    reach.places[static_cast<std::size_t>(c)] = InsertRanking(trial, c, "", values[static_cast<std::size_t>(c)]);
  }
  return reach;
}

bool RegisterRankingPlaces(RankingReach& reach, int playKind, const GameProgress& progress, const std::string& name) {
  NewRankingEntries entered;
  // Only categories that reached a place are inserted, each under the given name.
  for (int c = 0; c < kRankingCategories; ++c)
    if (reach.places[static_cast<std::size_t>(c)] >= 0)
      entered.places[static_cast<std::size_t>(c)] = InsertRanking(reach.ranking, c, name, reach.values[static_cast<std::size_t>(c)]);
  // Places are cleared before saving, so Reached turns false and a repeated call inserts nothing.
  reach.places.fill(-1);
  const bool saved = SaveRanking(reach.ranking, playKind, progress.stageFile, StartOf(progress));
  entered.file = reach.ranking.file;
  NewestRankingEntries() = entered;
  // Returns only whether the save worked; the entries were inserted and recorded either way.
  return saved;
}
