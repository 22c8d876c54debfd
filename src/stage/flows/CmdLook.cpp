// How a character looks: "グラフィックの変更", "基本アニメセットの変更" and
// "アニメの実行".
#include "core/Checked.hpp"
#include "data/Database.hpp"
#include "stage/flows/CmdObjects.hpp"

namespace {

// The index within a list of `size`, or 0 (reported) when it lies outside.
int CheckedIndex(int index, std::size_t size, long long elementSize) {
  if (index >= 0 && index < static_cast<int>(size)) return index;
  ReportBadIndex('V', index, static_cast<long long>(size), elementSize);
  return 0;
}

}  // namespace

int CmdChangeGraphic(CmdCall& call) {
  cChara& c = call.self;
  c.nPictureSource = CmdParam(call.cmd, 0);
  c.nPicture = CmdParam(call.cmd, 1);
  c.rec.nPicture = static_cast<std::int16_t>(c.nPicture);
  c.nGraphicOffset = CmdParam(call.cmd, 2);
  return 0;
}

int CmdChangeAnimSet(CmdCall& call) {
  cChara& c = call.self;
  const auto& sets = call.play.Database().animeSets;
  const int set = CheckedIndex(CmdParam(call.cmd, 0), sets.size(), sizeof(AnimeSet));
  if (set == c.nAnimSet) return 0;
  c.nAnimSet = set;
  // The basic animation starts again from its first step in the new set.
  c.nAnimStep = 0;
  c.nAnimTime = 0;
  return 0;
}

// Started on the command's first tick: a start on every tick would hold the
// animation at its first frame and stack a copy per tick.
int CmdRunAnim(CmdCall& call) {
  if (call.run && call.run->nStep > 0) return 0;
  TaggedAnim a;
  a.nKey = call.flow ? call.flow->nKey : -1;
  a.nAnim = CheckedIndex(CmdParam(call.cmd, 0), call.play.Database().animes.size(), sizeof(Anime));
  call.self.flows.anims.push_back(a);
  return 0;
}
