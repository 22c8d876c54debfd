// Every kind of record file read from the same bytes. A file that reads must
// write back to bytes that read again and write the same (the current
// version is stable), and nothing may crash or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/Database.hpp"
#include "data/PlayerFiles.hpp"
#include "data/SystemData.hpp"

namespace {
template <class Body>
void Check(const std::string& bytes, Body readBody) {
  auto in = OpenRecordBytes(bytes, "fuzz");
  if (!in) return;
  RecordWriter out = OpenRecordFileWrite();
  if (!readBody(*in, out)) return;
  auto again = OpenRecordBytes(out.Bytes(), "again");
  RecordWriter second = OpenRecordFileWrite();
  if (!again || !readBody(*again, second) || second.Bytes() != out.Bytes()) std::abort();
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
  std::string bytes(reinterpret_cast<const char*>(data), size);
  stripCR = size % 2;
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
