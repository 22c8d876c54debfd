#include "audio/MusicRequest.hpp"

#include "audio/Bgm.hpp"
#include "core/Checked.hpp"

namespace {
void SetEntry(cBgm& bgm, int slot, int number, const MusicTables& t) {
  if (t.list.empty()) return;  // no list yet: the slot keeps its fixed file
  const MusicEntry& e = At(t.list, number);
  bgm.SetEntry(slot, e.file, e.volume);
}
}  // namespace

void HandleMusicRequest(cBgm& bgm, int kind, long arg, MusicTables& t) {
  if (kind == 4) {
    t.stageMusic = static_cast<int>(arg);
    SetEntry(bgm, 4, t.stageMusic, t);
    if (t.stageMusic != 0)
      bgm.Play(0, 4, t.stageLoop != 0, false, true);
    else
      bgm.Stop();
    return;
  }
  if (kind < 0 || kind > 3) return;
  if (t.sceneNumber.empty()) {
    bgm.Play(0, kind, true, false, true);
    return;
  }
  int number = At(t.sceneNumber, kind);
  if (number == 0) {
    bgm.Stop();
    return;
  }
  SetEntry(bgm, kind, number, t);
  bool loop = !t.sceneFlag.empty() && At(t.sceneFlag, kind) != 0;
  bgm.Play(0, kind, loop, false, true);
}

MusicTables& GameMusic() {
  static MusicTables tables;
  return tables;
}
