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
template <class R>
bool LoadList(const char* path, std::vector<R>& list) {
  auto in = OpenRecordFileRead(path);
  if (in && !ReadCountedList(*in, list)) {
    ReportReadError(*in);
    in.reset();
  }
  if (!in) {
    ReportLoadFailure(path);
    return false;
  }
  if (stripCR)
    for (auto& r : list) r.RemoveCR();
  return true;
}
}  // namespace

void UpgradeSwordList(std::vector<SwordType>& list, int version) {
  if (version < kDataVersion) list.resize(kSwordTypeCount);
}

bool LoadDatabase(ProjectDatabase& db) {
  const auto& p = paths::kDatabase;
  if (!LoadList(p[0], db.animeSets) || !LoadList(p[1], db.animes) || !LoadList(p[2], db.charaExcs)) return false;
  if (!LoadList(p[3], db.swordTypes)) return false;
  UpgradeSwordList(db.swordTypes, fileVersion);
  if (!LoadList(p[4], db.effects) || !LoadList(p[5], db.charaEffects) || !LoadList(p[6], db.scrEffects) ||
      !LoadList(p[7], db.pictures) || !LoadList(p[8], db.sounds) || !LoadList(p[9], db.bgms))
    return false;
  if (!db.charaEffects.empty()) db.charaEffects[0].nKind = 0;
  if (!db.scrEffects.empty()) db.scrEffects[0].nKind = 0;
  return true;
}

std::vector<AnimStep> BuildAnimSteps(const std::vector<AnimeFrame>& frames, bool first) {
  std::vector<AnimStep> steps;
  steps.reserve(frames.size() + 1);
  int looping = 0;
  for (const auto& f : frames) {
    if (f.nLoop) looping = 1;
    steps.push_back(first ? AnimStep{f.nCell, 0, 1} : AnimStep{f.nCell, f.nDuration * 6, looping});
  }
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
