#pragma once
// What the readers of flow records need besides the bytes: the version of the
// file, whether flows marked test-play-only stay, and the sizes of the project
// lists that commands refer to (for the checks after reading).
#include <cstdint>
#include <vector>

struct ProjectDatabase;

// Sizes of the database lists that command parameters index. A reader without
// them (the data tool, a test) leaves the indices as stored.
struct ProjectLists {
  int nAnims = 0;
  int nAnimSets = 0;
  int nSounds = 0;
  int nEffects = 0;
  int nCharaEffects = 0;
  int nScrEffects = 0;
  int nPictures = 0;
  int nCharaExc = 0;  // the dedicated character pictures
  int nBgms = 0;
  // Per sword, the sum of its frame times in tenths of a second.
  std::vector<int> swordTimes;
};

struct FlowReadContext {
  int version = 828;
  // Flows marked test-play-only are kept (editor start, or the System.dat option).
  bool keepTestPlayOnly = false;
  const ProjectLists* lists = nullptr;
  // The rules the player applies to what it read (entry 0 of palettes reset,
  // palette references and empty blocks repaired). Off, records hold what the
  // file stores (the data tool's dump).
  bool loadRules = true;
};

// Deepest nesting of flows inside commands inside flows that a file may hold;
// the editor's own files go two levels deep (an item's flows, and the flows its
// "フローの変更" command adds).
constexpr int kMaxFlowDepth = 8;

// The list sizes of a loaded database.
ProjectLists ProjectListsOf(const ProjectDatabase& db);

// Process-wide defaults set at start (AppInit): the test-play option and the
// project lists of the loaded database.
FlowReadContext& FlowReading();
// Makes the lists of db the defaults' project lists (kept here, so that the
// defaults can point at them).
void UseProjectLists(const ProjectDatabase& db);
// The defaults with the version of the file being read.
FlowReadContext CurrentFlowReadContext(int version);
