/*
 * Fills the shared read context: UseProjectLists stores the list sizes of a loaded database, and
 * CurrentFlowReadContext copies the defaults, lists pointer included, together with the file's
 * version.
 */
#include "flow/FlowReadContext.hpp"

#include <algorithm>
#include <climits>

#include "data/Database.hpp"
#include "data/Record.hpp"

namespace {
int SizeOf(const auto& list) { return static_cast<int>(list.size()); }
}  // namespace

ProjectLists ProjectListsOf(const ProjectDatabase& db) {
  ProjectLists lists;
  lists.nAnims = SizeOf(db.animes);
  lists.nAnimSets = SizeOf(db.animeSets);
  lists.nSounds = SizeOf(db.sounds);
  lists.nEffects = SizeOf(db.effects);
  lists.nCharaEffects = SizeOf(db.charaEffects);
  lists.nScrEffects = SizeOf(db.scrEffects);
  lists.nPictures = SizeOf(db.pictures);
  lists.nCharaExc = SizeOf(db.charaExcs);
  lists.nBgms = SizeOf(db.bgms);
  for (const SwordType& sword : db.swordTypes) {
    // Damaged lists may hold huge times; the sum saturates instead of wrapping.
    long long total = 0;
    // A sword with frame times 10 and 25 sums to 35, and totals past the int range clamp to its
    // ends.
    for (const SwordFrame& f : sword.frames) total += f.nDuration;
    lists.swordTimes.push_back(static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
  }
  return lists;
}

FlowReadContext& FlowReading() {
  static FlowReadContext ctx;
  return ctx;
}

void UseProjectLists(const ProjectDatabase& db) {
  // Because the object is static, the pointer stored in the defaults stays valid after this
  // returns; a later call overwrites the same object, so contexts copied earlier also see the new
  // sizes.
  static ProjectLists lists;
  lists = ProjectListsOf(db);
  FlowReading().lists = &lists;
}

FlowReadContext CurrentFlowReadContext(int version) {
  FlowReadContext ctx = FlowReading();
  ctx.version = version;
  return ctx;
}
