// The player's small single-record files: Option.dat, Boot.dat, Window.dat.
#include "../Kinds.hpp"
#include "data/PlayerFiles.hpp"

namespace {
template <class R>
DataKind Plain(const char* name, const char* fileName, std::function<void(R&, const DumpMode&)> afterLoad = {}) {
  std::string file = fileName;
  return RecordFileKind<R>(
      name, [file](const std::string& n) { return n == file; }, PlainToJson<R>, PlainFromJson<R>, afterLoad);
}

// The window position as the player places it on a screen of the given size.
void ClampWindow(WindowData& w, const DumpMode& mode) { w.Clamp(mode.screenWidth, mode.screenHeight); }

const bool registered = RegisterKind(Plain<OptionData>("Option", "option.dat")) &&
                        RegisterKind(Plain<BootData>("Boot", "boot.dat")) &&
                        RegisterKind(Plain<WindowData>("Window", "window.dat", ClampWindow));
}  // namespace
