/*
 * Turns a game music request into a slot entry followed by a play or stop on the music manager,
 * using tables built from the project database and system data. Kind 4 is the stage slot, whose
 * number comes with the request; kinds 0 to 3 take their number and loop flag from the scene
 * tables. Number 0 means silence.
 */
#include "audio/MusicRequest.hpp"

#include <stdexcept>

#include "audio/Bgm.hpp"
#include "core/Checked.hpp"
#include "data/Database.hpp"
#include "data/SystemData.hpp"

namespace {
void SetEntry(cBgm& bgm, int slot, int number, const MusicTables& t) {
  const MusicEntry& e = At(t.list, number);
  bgm.SetEntry(slot, e.file, e.volume);
}

void PlayRequested(cBgm& bgm, int kind, long arg, MusicTables& t) {
  if (kind == 4) {
    t.stageMusic = static_cast<int>(arg);
    SetEntry(bgm, 4, t.stageMusic, t);
    // The entry is set even for number 0, so the stage slot holds list entry 0 while stopped.
    if (t.stageMusic != 0)
      bgm.Play(0, 4, t.stageLoop != 0, false, true);
    else
      bgm.Stop();
    return;
  }
  // Any other kind is ignored.
  if (kind < 0 || kind > 3) return;
  int number = At(t.sceneNumber, kind);
  if (number == 0) {
    bgm.Stop();
    return;
  }
  SetEntry(bgm, kind, number, t);
  bgm.Play(0, kind, At(t.sceneFlag, kind) != 0, false, true);
}
}  // namespace

void HandleMusicRequest(cBgm& bgm, int kind, long arg, MusicTables& t) {
  try {
    PlayRequested(bgm, kind, arg, t);
  } catch (const std::out_of_range&) {
    // An empty table (a damaged project) has no entry 0 to fall back on: the
    // index is reported and the game closes in silence.
    bgm.Stop();
  }
}

void BuildMusicTables(const ProjectDatabase& db, const SystemData& sys, MusicTables& t) {
  t.list.clear();
  // Each entry's play parameter becomes the slot volume.
  for (const BgmEntry& e : db.bgms) t.list.push_back({e.file, e.nPlayParam});
  t.sceneNumber = sys.sceneMusic;
  t.sceneFlag.assign(sys.sceneMusicFlags.begin(), sys.sceneMusicFlags.end());
}

MusicTables& GameMusic() {
  // A single function-local set of tables, built on first use.
  static MusicTables tables;
  return tables;
}
