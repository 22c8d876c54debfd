// Every kind of record file read from the same bytes. A file that reads must
// write back to bytes that read again and write the same (the current
// version is stable), and nothing may crash or read out of bounds. Damage is
// reported once per file: one file read asks the window to close at most once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/Database.hpp"
#include "data/PlayerFiles.hpp"
#include "data/SystemData.hpp"
#include "core/Log.hpp"

namespace {
bool gStripCR = false;
bool gShortEnds = false;

int gCloseRequests = 0;

void CheckAtMostOneCloseRequest() {
  if (gCloseRequests > 1) std::abort();
  gCloseRequests = 0;
}

template <class Body>
void Check(const std::string& bytes, Body readBody) {
  auto in = OpenRecordBytes(bytes, "fuzz");
  if (!in) return;
  in->SetStripCR(gStripCR);
  in->AllowShortEnd(gShortEnds);
  RecordWriter out = OpenRecordFileWrite();
  const bool read = readBody(*in, out);
  CheckAtMostOneCloseRequest();
  if (!read) return;
  auto again = OpenRecordBytes(out.Bytes(), "again");
  RecordWriter second = OpenRecordFileWrite();
  if (!again || !readBody(*again, second) || second.Bytes() != out.Bytes()) std::abort();
  CheckAtMostOneCloseRequest();
}

template <class R>
void List(const std::string& bytes) {
  Check(bytes, [](RecordReader& in, RecordWriter& out) {
    std::vector<R> list;
    if (!ReadCountedList(in, list)) return false;
    WriteCountedList(out, list);
    return true;
  });
}

template <class R>
void Single(const std::string& bytes) {
  Check(bytes, [](RecordReader& in, RecordWriter& out) {
    R r;
    if (!r.ReadRecord(in)) return false;
    r.WriteRecord(out);
    return true;
  });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool counted = (SetCloseRequestHandler([] { ++gCloseRequests; }), true);
  (void)counted;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  gStripCR = size % 2;
  gShortEnds = size % 3 == 0;
  List<AnimeSet>(bytes);
  List<Anime>(bytes);
  List<CharaExcEntry>(bytes);
  List<SwordType>(bytes);
  List<EffectEntry>(bytes);
  List<CharaEffect>(bytes);
  List<ScrEffect>(bytes);
  List<PictureEntry>(bytes);
  List<SoundEntry>(bytes);
  List<BgmEntry>(bytes);
  Single<SystemData>(bytes);
  Single<GameProgress>(bytes);
  Single<OptionData>(bytes);
  Single<BootData>(bytes);
  Single<WindowData>(bytes);
  return 0;
}
