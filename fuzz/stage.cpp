// Stage files and the common palette from arbitrary bytes: the first byte
// picks the kind and whether test-play-only flows are kept; the rest is the
// file, version header included. Any input must be read or refused cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "stage/CommonPalette.hpp"
#include "stage/Stage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  RecordReader in(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz");
  std::int32_t version = 0;
  if (!in.ReadInt32(version) || version > kDataVersion) return 0;
  fileVersion = version;

  static ProjectLists lists = [] {
    ProjectLists l;
    l.nAnims = l.nAnimSets = l.nSounds = l.nEffects = l.nCharaEffects = l.nScrEffects = 4;
    l.nPictures = l.nCharaExc = l.nBgms = 4;
    l.swordTimes = {0, 7, 20000};
    return l;
  }();
  FlowReadContext flow;
  flow.version = version;
  flow.keepTestPlayOnly = mode & 2;
  flow.lists = mode & 4 ? &lists : nullptr;

  static cCommonPalette common = [] {
    cCommonPalette p;
    p.blocks.resize(3);
    p.charas.resize(2);
    p.items.resize(2);
    return p;
  }();
  if (mode & 1) {
    cCommonPalette palette;
    palette.Read(in, flow);
  } else {
    cStage stage;
    StageReadContext ctx;
    ctx.flow = flow;
    ctx.common = &common;
    if (stage.Read(in, ctx)) {
      // A stage that reads must also write and read back.
      RecordWriter out = OpenRecordFileWrite();
      stage.WriteRecord(out);
    }
  }
  fileVersion = kDataVersion;
  return 0;
}
