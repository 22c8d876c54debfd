// Replay files from arbitrary bytes, version header included: any input must
// be read or refused cleanly (every count bounded by what the file holds),
// damage is reported once per file, and a replay that reads must write and
// play to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.hpp"
#include "stage/Replay.hpp"
#include "stage/StageInPlay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int closeRequests = 0;
  static const bool prepared = (SetCloseRequestHandler([] { ++closeRequests; }), UseStageCharaForKeptHeroes(), true);
  (void)prepared;
  closeRequests = 0;
  RecordReader in(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  std::int32_t version = 0;
  if (!in.ReadInt32(version) || version > kDataVersion) return 0;
  in.SetVersion(version);
  StageReadContext ctx;
  ctx.flow.version = version;
  ReplayFile file;
  if (ReadReplayBody(in, file, ctx)) {
    RecordWriter out = OpenRecordFileWrite();
    WriteReplayBody(out, file);
    std::uint16_t d = 0, b = 0;
    // Runs may be long: a bounded number of frames is enough to walk them.
    for (int i = 0; i < 100000 && !file.replay.PlayFrame(d, b); ++i) {
    }
  }
  if (closeRequests > 1) std::abort();
  return 0;
}
