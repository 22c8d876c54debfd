// user_data\story|challenge|free\KEY.rkg: the rankings of a stage.
#include "../Kinds.hpp"
#include "data/Ranking.hpp"

namespace {
// Both converters are built once from the member pointer: each table is its plain fields plus its
// entries list under "entries".
const auto TableToJson = NestedListToJson(&RankingTable::entries, "entries");
const auto TableFromJson = NestedListFromJson(&RankingTable::entries, "entries");

json RankingToJson(RankingData& r) {
  json j = FieldsToJson(r);
  j["tables"] = ListToJson(r.tables, TableToJson);
  return j;
}

// "tables" is kept out of the plain-field read and replaced only when present.
void RankingFromJson(RankingData& r, const json& j, const std::string& where) {
  FieldsFromJson(r, j, where, {"tables"});
  if (j.contains("tables")) r.tables = ListFromJson<RankingTable>(j["tables"], where + ".tables", TableFromJson);
}

// Matches on the last three characters only, with no dot checked: "abc.rkg" matches, and so does
// "xrkg". size > 3 keeps the compare in range.
bool IsRankingFile(const std::string& n) { return n.size() > 3 && n.compare(n.size() - 3, 3, "rkg") == 0; }

const bool registered =
    RegisterKind(RecordFileKind<RankingData>("Ranking", IsRankingFile, RankingToJson, RankingFromJson));
}  // namespace
