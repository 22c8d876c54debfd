// The player's small single-record files: Option.dat, Boot.dat, Window.dat.
#include "../Kinds.hpp"
#include "data/PlayerFiles.hpp"

namespace {
template <class R>
DataKind Plain(const char* name, const char* fileName) {
  std::string file = fileName;
  return RecordFileKind<R>(
      name, [file](const std::string& n) { return n == file; }, PlainToJson<R>, PlainFromJson<R>);
}

const bool registered = RegisterKind(Plain<OptionData>("Option", "option.dat")) &&
                        RegisterKind(Plain<BootData>("Boot", "boot.dat")) &&
                        RegisterKind(Plain<WindowData>("Window", "window.dat"));
}  // namespace
