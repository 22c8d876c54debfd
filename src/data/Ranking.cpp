/*
 * Reads and writes the ranking files of stages and enters new results into them. Entries and
 * tables register their plain fields through cRecord. A table's entries, and the data's tables,
 * follow the base record as counted lists, so RankingData stores nothing but its tables. The
 * constructor and LoadRanking both pass through FillRanking, so a ranking in use has five tables
 * of twenty entries whatever the file held.
 */
#include "data/Ranking.hpp"

#include <cstdio>
#include <cstdlib>

#include "data/GamePath.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"

void RankingEntry::RegisterFields(int) {
  ClearFields();
  AddField(bUsed, "used");
  AddString(name, "name");
  AddField(nValue, "value");
}

void RankingTable::RegisterFields(int) {
  ClearFields();
  AddField(bHigherBetter, "higherBetter");
}

bool RankingTable::ReadRecord(RecordReader& in) { return cRecord::ReadRecord(in) && ReadCountedList(in, entries); }

void RankingTable::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, entries);
}

namespace {
// Brings a ranking to five tables of twenty entries; new tables are empty and
// rank as their category does.
void FillRanking(RankingData& ranking) {
  ranking.tables.resize(kRankingCategories);
  for (int i = 0; i < kRankingCategories; ++i) {
    RankingTable& t = ranking.tables[static_cast<std::size_t>(i)];
    // Only a table without entries (new from the resize, or stored empty) takes its direction from
    // its category; a stored table keeps its own flag.
    if (t.entries.empty()) t.bHigherBetter = i != kClearTimeCategory;
    t.entries.resize(kRankingEntries);
  }
}
}  // namespace

RankingData::RankingData() { FillRanking(*this); }

void RankingData::RegisterFields(int) { ClearFields(); }

bool RankingData::ReadRecord(RecordReader& in) { return cRecord::ReadRecord(in) && ReadCountedList(in, tables); }

void RankingData::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, tables);
}

std::optional<std::string> RankingPath(int playKind, const std::string& stageKey, const StartPoint& start) {
  static const char* const kFolders[] = {"user_data\\story\\", "user_data\\challenge\\", "user_data\\free\\"};
  // Replays (3) and any other kind have no file, so LoadRanking and SaveRanking both return false
  // for them.
  if (playKind < 0 || playKind > 2) return std::nullopt;
  std::string key = playKind == 0 ? StageKeyWithStart(stageKey, start) : stageKey;
  std::size_t folder = LastPathSeparator(key);
  // Keeps what follows the last separator: in free play, key "a\b" gives "user_data\free\brkg".
  if (folder != std::string::npos) key.erase(0, folder + 1);
  return kFolders[playKind] + key + paths::kRankingExt;
}

bool LoadRanking(RankingData& ranking, int playKind, const std::string& stageKey, const StartPoint& start) {
  std::optional<std::string> path = RankingPath(playKind, stageKey, start);
  RankingData read;
  bool loaded = path && LoadRecordFile(read, *path) == LoadResult::Loaded;
  // The file is read into a separate record, so a failed read leaves no half-read tables behind;
  // the ranking then starts empty.
  ranking = loaded ? std::move(read) : RankingData();
  FillRanking(ranking);
  ranking.file = path.value_or("");
  return loaded;
}

bool SaveRanking(RankingData& ranking, int playKind, const std::string& stageKey, const StartPoint& start) {
  std::optional<std::string> path = RankingPath(playKind, stageKey, start);
  ranking.file = path.value_or("");
  return path && SaveRecordFile(ranking, *path);
}

NewRankingEntries& NewestRankingEntries() {
  static NewRankingEntries entries;
  return entries;
}

int InsertRanking(RankingData& ranking, int category, const std::string& name, int value) {
  if (category < 0 || category >= static_cast<int>(ranking.tables.size())) return -1;
  RankingTable& table = ranking.tables[static_cast<std::size_t>(category)];
  auto& entries = table.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RankingEntry& e = entries[i];
    bool beats = table.bHigherBetter ? value > e.nValue : value < e.nValue;
    // Equal values do not beat, so a tie goes below the older entry: with 90 and 80 used and the
    // rest empty, a new 80 lands at index 2.
    if (e.bUsed && !beats) continue;
    RankingEntry entry;
    entry.bUsed = 1;
    entry.name = name;
    entry.nValue = value;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
    // Dropping the last entry keeps the table at its length; the returned place is the index, from
    // 0.
    entries.pop_back();
    return static_cast<int>(i);
  }
  return -1;
}

std::string FormatClearTime(int hundredths) {
  auto part = [](int v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%0*d", v < 0 ? "-" : "", digits, std::abs(v));
    return std::string(text);
  };
  // 12345 gives 2 minutes, 123 % 60 = 3 seconds and 45, so "02:03.45"; -150 gives "00:-01.-50".
  return part(hundredths / 6000, 2) + ":" + part(hundredths / 100 % 60, 2) + "." + part(hundredths % 100, 2);
}

namespace {
bool GenreOn(const RankingDef& def, int category) {
  return category >= 0 && category < static_cast<int>(def.genres.size()) &&
         def.genres[static_cast<std::size_t>(category)] != 0;
}
}  // namespace

int SwitchGenre(const RankingDef& def, int genre, int step) {
  // Step 0 keeps the genre only while it is enabled; otherwise the search moves forward.
  if (step == 0 && GenreOn(def, genre)) return genre;
  const int dir = step < 0 ? -1 : 1;
  for (int i = 1; i <= kRankingCategories; ++i) {
    // The second modulo keeps c within 0 to 4: genre 0 with step -1 gives (-1 % 5 + 5) % 5 = 4.
    // The last pass reaches the genre itself.
    const int c = ((genre + dir * i) % kRankingCategories + kRankingCategories) % kRankingCategories;
    if (GenreOn(def, c)) return c;
  }
  return genre;
}

int GenreCount(const RankingDef& def) {
  // When the ranking is off the count is 0, whatever the genres hold.
  if (!def.bOn) return 0;
  int n = 0;
  for (int c = 0; c < kRankingCategories; ++c) n += GenreOn(def, c) ? 1 : 0;
  return n;
}
