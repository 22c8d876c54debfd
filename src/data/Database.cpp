/*
 * Loads the ten database list files in a fixed order into a ProjectDatabase, applies whole-list
 * upgrades, and builds the run-time animation and effect tables. Database() and Tables() return
 * function-local statics. BuildDatabaseTables copies the loaded effect lists, so it needs a loaded
 * database.
 */
#include "data/Database.hpp"

#include "data/ProjectPaths.hpp"

ProjectDatabase& Database() {
  static ProjectDatabase db;
  return db;
}

DatabaseTables& Tables() {
  static DatabaseTables t;
  return t;
}

namespace {
// Reads one list file; its version goes to *version for the upgrades that
// apply to the whole list.
template <class R>
bool LoadList(const char* path, std::vector<R>& list, int* version = nullptr) {
  bool newer = false;
  auto in = OpenRecordFileRead(path, FileKind::Database, &newer);
  if (in) {
    ReadCountedList(*in, list);
    if (in->Failed()) {
      ReportReadError(*in);
      in.reset();
    } else {
      ReportShortEnd(*in);
    }
  }
  if (!in) {
    // A read error resets in, so a file that did not open and a bad read both reach this one
    // failure report.
    ReportLoadFailure(path, newer);
    return false;
  }
  // The version is stored only after a successful load; on failure *version keeps the caller's
  // value.
  if (version) *version = in->Version();
  for (auto& r : list) r.RemoveCR();
  return true;
}
}  // namespace

void UpgradeSwordList(std::vector<SwordType>& list, int version) {
  // Any older list is cut or padded to exactly 128 entries; for example, 100 swords gain 28
  // default-constructed ones.
  if (version < kDataVersion) list.resize(kSwordTypeCount);
}

void ResetFirstEntry(std::vector<CharaEffect>& list) {
  if (!list.empty()) list[0].nKind = 0;
}

void ResetFirstEntry(std::vector<ScrEffect>& list) {
  if (!list.empty()) list[0].nKind = 0;
}

bool LoadDatabase(ProjectDatabase& db) {
  const auto& p = paths::kDatabase;
  if (!LoadList(p[0], db.animeSets) || !LoadList(p[1], db.animes) || !LoadList(p[2], db.charaExcs)) return false;
  // Starts at kDataVersion so that no upgrade applies unless the file reports an older version.
  int swordVersion = kDataVersion;
  if (!LoadList(p[3], db.swordTypes, &swordVersion)) return false;
  UpgradeSwordList(db.swordTypes, swordVersion);
  if (!LoadList(p[4], db.effects) || !LoadList(p[5], db.charaEffects) || !LoadList(p[6], db.scrEffects) ||
      !LoadList(p[7], db.pictures) || !LoadList(p[8], db.sounds) || !LoadList(p[9], db.bgms))
    return false;
  ResetFirstEntry(db.charaEffects);
  ResetFirstEntry(db.scrEffects);
  return true;
}

std::vector<AnimStep> BuildAnimSteps(const std::vector<AnimeFrame>& frames, bool first) {
  std::vector<AnimStep> steps;
  steps.reserve(frames.size() + 1);
  int looping = 0;
  for (const auto& f : frames) {
    if (f.nLoop) looping = 1;
    // Once a frame sets nLoop, that frame and every later one loop. Durations are multiplied by 6,
    // so an nDuration of 5 gives 30 frames. Entry 0 gets zero-length looping steps instead.
    steps.push_back(first ? AnimStep{f.nCell, 0, 1} : AnimStep{f.nCell, f.nDuration * 6, looping});
  }
  // Entry 0 ends with cell -2; every other list ends with cell -4.
  steps.push_back(first ? AnimStep{-2, 0, 1} : AnimStep{-4, 0, 0});
  return steps;
}

std::vector<AnimStep> BuildEffectSteps(const std::vector<EffectFrame>& frames, bool first) {
  std::vector<AnimStep> steps;
  steps.reserve(frames.size() + 1);
  for (const auto& f : frames) steps.push_back(first ? AnimStep{f.nCell, 0, 1} : AnimStep{f.nCell, f.nDuration * 6, 0});
  steps.push_back(first ? AnimStep{-2, 0, 1} : AnimStep{-4, 0, 0});
  return steps;
}

void BuildDatabaseTables(const ProjectDatabase& db, DatabaseTables& t) {
  t.animTable.clear();
  for (std::size_t i = 0; i < db.animes.size(); ++i) t.animTable.push_back(BuildAnimSteps(db.animes[i].frames, i == 0));
  t.effectAnimTable.clear();
  for (std::size_t i = 0; i < db.effects.size(); ++i)
    t.effectAnimTable.push_back(BuildEffectSteps(db.effects[i].frames, i == 0));
  t.charaEffectWork = db.charaEffects;
  t.scrEffectWork = db.scrEffects;
  for (auto& s : t.charaEffectState) s.assign(db.charaEffects.size(), 0);
  for (auto& s : t.scrEffectState) s.assign(db.scrEffects.size(), 0);
}
