#pragma once
// The project database: ten list files read once at start, and the run-time
// tables derived from them.
#include <string>
#include <vector>

#include "data/DatabaseRecords.hpp"

struct ProjectDatabase {
  std::vector<AnimeSet> animeSets;
  std::vector<Anime> animes;
  std::vector<CharaExcEntry> charaExcs;
  std::vector<SwordType> swordTypes;
  std::vector<EffectEntry> effects;
  std::vector<CharaEffect> charaEffects;
  std::vector<ScrEffect> scrEffects;
  std::vector<PictureEntry> pictures;
  std::vector<SoundEntry> sounds;
  std::vector<BgmEntry> bgms;
};

// One step of an animation: the cell to show, how many frames, and whether
// the loop runs through it.
struct AnimStep {
  int nCell = 0;
  int nFrames = 0;
  int bLoop = 0;
};

struct DatabaseTables {
  std::vector<std::vector<AnimStep>> animTable;        // one per Anime
  std::vector<std::vector<AnimStep>> effectAnimTable;  // one per EffectEntry
  // Working copies that effect commands change, with two state tables each.
  std::vector<CharaEffect> charaEffectWork;
  std::vector<ScrEffect> scrEffectWork;
  std::vector<int> charaEffectState[2];
  std::vector<int> scrEffectState[2];
};

// After a list file of an older version, the sword list holds exactly this many.
constexpr int kSwordTypeCount = 128;

ProjectDatabase& Database();
DatabaseTables& Tables();

// Reads the ten files in order into db. The first one that fails is reported
// (ReportLoadFailure with its path) and stops the load.
bool LoadDatabase(ProjectDatabase& db);
// Entry 0 of the character and screen effect lists is no effect, whatever the
// file holds.
void ResetFirstEntry(std::vector<CharaEffect>& list);
void ResetFirstEntry(std::vector<ScrEffect>& list);
// The upgrades that apply to a whole list after reading a file of that version.
void UpgradeSwordList(std::vector<SwordType>& list, int version);

// Builds the derived tables from a loaded database.
void BuildDatabaseTables(const ProjectDatabase& db, DatabaseTables& t);
std::vector<AnimStep> BuildAnimSteps(const std::vector<AnimeFrame>& frames, bool first);
std::vector<AnimStep> BuildEffectSteps(const std::vector<EffectFrame>& frames, bool first);
