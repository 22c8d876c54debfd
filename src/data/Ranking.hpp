#pragma once
// The rankings kept per stage and play kind ("user_data\story\KEY.rkg" and
// the challenge and free folders): five tables, one per result category, of
// twenty entries each. A missing or unreadable file is an empty ranking.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/GameProgress.hpp"
#include "data/Record.hpp"

constexpr int kRankingCategories = 5;  // score, time left, clear time, HP left, SP left
constexpr int kRankingEntries = 20;
constexpr int kClearTimeCategory = 2;  // the one category where lower is better

struct RankingEntry : cRecord {
  int bUsed = 0;
  std::string name;  // Shift_JIS
  int nValue = 0;
  void RegisterFields(int version) override;
};

struct RankingTable : cRecord {
  int bHigherBetter = 1;
  std::vector<RankingEntry> entries;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

struct RankingData : cRecord {
  std::vector<RankingTable> tables;
  // The file it was last read from or written to; not stored.
  std::string file;
  // Five tables of twenty empty entries.
  RankingData();
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

// The ranking file of a stage for a play kind (0 story, 1 challenge, 2 free):
// its folder, the stage key without folder (in story play extended by enabled
// start-point data) and "rkg". Replays (3) and other kinds have none.
std::optional<std::string> RankingPath(int playKind, const std::string& stageKey, const StartPoint& start);

// Reads the ranking; when it does not load, `ranking` becomes empty. A file
// with other table or entry counts is brought to five tables of twenty.
bool LoadRanking(RankingData& ranking, int playKind, const std::string& stageKey, const StartPoint& start);
// Writes the ranking whole or not at all; a failure is not reported.
bool SaveRanking(RankingData& ranking, int playKind, const std::string& stageKey, const StartPoint& start);

// The entries the last registration of this run of the program entered: the
// ranking file and, per category, the place (-1: none). The ranking window
// marks them as new.
struct NewRankingEntries {
  std::string file;
  std::array<int, kRankingCategories> places{-1, -1, -1, -1, -1};
};
NewRankingEntries& NewestRankingEntries();

// Enters a used entry at the first place that is empty or whose value the new
// one beats (equal values do not beat); the last entry drops out. The place,
// or -1 when the value is not entered.
int InsertRanking(RankingData& ranking, int category, const std::string& name, int value);

// "MM:SS.hh" of a clear time in hundredths of a second (at least two digits
// of minutes; a negative part gets a "-" of its own).
std::string FormatClearTime(int hundredths);

struct RankingDef;
// The ranking genre moved by step (+1 next, -1 previous, 0 stay) to a
// category the play kind's ranking enables, wrapping round; unchanged when
// none is enabled.
int SwitchGenre(const RankingDef& def, int genre, int step);
// The number of ranked categories: 0 when the play kind's ranking is off.
int GenreCount(const RankingDef& def);
