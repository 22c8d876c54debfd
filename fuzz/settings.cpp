// The player's settings files from the same arbitrary bytes: System.ini (read
// with the keys of a new project, then turned into a display mode) and
// user_data\KeyConfig.dat (then polled with every key and joystick reading
// from the bytes). Both must read or refuse cleanly and give settings in range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "input/PadPoll.hpp"
#include "shell/DisplayMode.hpp"
#include "data/SystemIni.hpp"

namespace {
void SystemIni(const std::string& bytes) {
  static const std::vector<IniKeyDef> keys = DefaultIniKeyDefs();
  GameSettings s;
  SetIniDefaults(s, keys);
  if (!ParseSystemIni(bytes, s, keys)) return;
  if (s.FreeStage.size() >= 260) __builtin_trap();
  for (int desktop : {8, 16, 32}) {
    DisplayModeInput in;
    in.direct3D = s.Direct3D;
    in.windowMode = s.WindowMode;
    in.bpp = s.Bpp;
    in.vsync = s.VSync;
    in.desktopBpp = desktop;
    in.paletteProject = desktop == 8;
    DisplayMode mode = DecideDisplayMode(in);
    if (!mode.ok && !mode.message) __builtin_trap();
  }
}

// Keys and joysticks as the bytes say.
class BytesDevices : public PadDevices {
 public:
  explicit BytesDevices(const std::string& bytes) : bytes_(bytes) {}
  bool KeyDown(int vk) override {
    if (vk < 0 || vk > 0xFFFF) __builtin_trap();
    return Bit(static_cast<std::size_t>(vk));
  }
  bool ReadJoystick(int n, platform::JoystickPosition& out) override {
    if (n < 0 || n >= kPadJoysticks) __builtin_trap();
    if (!Bit(static_cast<std::size_t>(n) * 97 + 1)) return false;
    std::uint32_t words[3] = {};
    std::size_t at = static_cast<std::size_t>(n) * 12;
    if (at < bytes_.size()) std::memcpy(words, bytes_.data() + at, std::min<std::size_t>(12, bytes_.size() - at));
    out = {words[0] & 0xFFFF, words[1] & 0xFFFF, words[2]};
    return true;
  }

 private:
  bool Bit(std::size_t i) const {
    if (bytes_.empty()) return false;
    return (static_cast<unsigned char>(bytes_[i / 8 % bytes_.size()]) >> (i % 8)) & 1;
  }
  const std::string& bytes_;
};

void KeyConfig(const std::string& bytes) {
  KEYCONFIG cfg;
  if (!ParseKeyConfig(bytes, cfg)) return;
  if (cfg.nCount < 0 || cfg.nCount > KEYCONFIG::kEntries || cfg.nJoysticks < 0 || cfg.nJoysticks > kPadJoysticks)
    __builtin_trap();
  BytesDevices devices(bytes);
  std::vector<PADSTATE> pads(1);
  for (int frame = 0; frame < 3; ++frame) {
    PollPad(pads, cfg, 1, devices);
    const PADSTATE& pad = pads[0];
    if (pad.wDir > 15 || pad.wButton > 255 || pad.nDirNumber < 1 || pad.nDirNumber > 9) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SystemIni(bytes);
  KeyConfig(bytes);
  return 0;
}
