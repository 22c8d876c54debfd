#pragma once
// The rankings a cleared stage reaches: for each result category that the
// play kind's ranking settings and the stage's record switches allow, the
// place its value reaches in the ranking file of the stage; registering
// enters the values under a name and writes the file.
#include <array>
#include <string>

#include "data/GameProgress.hpp"
#include "data/Ranking.hpp"

struct SystemData;
class cStage;

struct RankingReach {
  RankingData ranking;
  std::array<int, kRankingCategories> values{};
  std::array<int, kRankingCategories> places{-1, -1, -1, -1, -1};
  // The categories the play records: shown in the results and ranked.
  std::array<bool, kRankingCategories> shown{};
  // Rankings apply to this clear: the results window shows.
  bool applies = false;
  bool Reached() const;
};

// The places the values reach (-1: none). directStart: the player was started
// for this one stage, when the stage's record switches alone decide.
RankingReach FindRankingPlaces(const SystemData& sys, int playKind, bool directStart, const cStage& stage,
                               const GameProgress& progress, const std::array<int, kRankingCategories>& values);
// Enters the reached values under `name` and writes the ranking file.
bool RegisterRankingPlaces(RankingReach& reach, int playKind, const GameProgress& progress, const std::string& name);
