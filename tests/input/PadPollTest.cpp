// PollPad against stand-in devices: the fixed mapping, the configured mapping
// and the joystick retry countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "input/PadPoll.hpp"

namespace {

// Checks PollPad, which fills a PADSTATE from keyboard keys and joysticks read through a
// PadDevices object. FakeDevices answers key queries from a set and joystick reads from per-slot
// arrays. It counts every read, so the tests can see on which frames a joystick was asked. A
// default KEYCONFIG gives the fixed mapping, while Configured sets bUse so the entries take over.
// Each test reads back wDir, wButton and nDirNumber.
constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

struct FakeDevices : PadDevices {
  std::set<int> keys;
  std::array<bool, 8> plugged{};
  std::array<platform::JoystickPosition, 8> joy{};
  // Counted before the plugged check, so a failed read counts as an ask too; AskedFrames relies on
  // that.
  std::array<int, 8> reads{};

  bool KeyDown(int vk) override { return keys.count(vk) != 0; }
  bool ReadJoystick(int n, platform::JoystickPosition& out) override {
    ++reads[n];
    if (!plugged[n]) return false;
    out = joy[n];
    return true;
  }
};

platform::JoystickPosition Joy(std::uint32_t x, std::uint32_t y, std::uint32_t buttons = 0) {
  return {x, y, buttons};
}

// Setting bUse makes PollPad follow entries, nCount and nJoysticks, as ConfiguredMapping checks;
// every other field keeps KEYCONFIG's defaults.
KEYCONFIG Configured() {
  KEYCONFIG cfg;
  cfg.bUse = 1;
  return cfg;
}

// A fresh one-pad vector on each call, so nothing carries from one Poll to the next, including the
// joystick retry countdown.
PADSTATE Poll(const KEYCONFIG& cfg, FakeDevices& dev) {
  std::vector<PADSTATE> pads(1);
  PollPad(pads, cfg, 60, dev);
  return pads[0];
}

}  // namespace

TEST(PadPoll, FixedMapping) {
  // The expected words read left 1, right 2, up 4, down 8, and nDirNumber cancels opposite bits to
  // 5, so left+right gives dir 3 but number 5. Axes split at 10000 and 55535: X 10000 is left,
  // 10001 through 55534 is centre, and 55535 and up is right. A joystick direction or pad button
  // replaces the keyboard's only when the joystick gives one. Button 9 (256) maps to no pad
  // button, so the keyboard's C (4) survives.
  constexpr std::uint32_t C = 32767;
  struct Case {
    const char* name;
    std::set<int> keys;
    bool plugged;
    platform::JoystickPosition joy;
    std::uint16_t dir, buttons;
    int number;
  } cases[] = {
      {"keyboard left+right", {kLeft, kRight}, false, {}, 3, 0, 5},
      {"keyboard up+down", {kUp, kDown}, false, {}, 12, 0, 5},
      {"keyboard left+up", {kLeft, kUp}, false, {}, 5, 0, 1},
      {"keyboard down+right", {kDown, kRight}, false, {}, 10, 0, 9},
      {"keyboard buttons Z and F", {'Z', 'F'}, false, {}, 0, 129, 5},
      {"keyboard all buttons", {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'}, false, {}, 0, 255, 5},
      {"joystick direction hides the keyboard's", {kRight, kDown}, true, Joy(0, C), 1, 0, 4},
      {"centred joystick leaves the keyboard", {kUp}, true, Joy(C, C), 4, 0, 2},
      {"joystick button hides keyboard buttons", {'X'}, true, Joy(C, C, 1), 0, 1, 5},
      {"joystick button 8 maps to pad button 7", {}, true, Joy(C, C, 128), 0, 128, 5},
      {"joystick button 9 is no pad button", {'C'}, true, Joy(C, C, 256), 0, 4, 5},
      {"X 10000 is left", {}, true, Joy(10000, C), 1, 0, 4},
      {"X 10001 is centre", {}, true, Joy(10001, C), 0, 0, 5},
      {"X 55534 is centre", {}, true, Joy(55534, C), 0, 0, 5},
      {"X 55535 is right", {}, true, Joy(55535, C), 2, 0, 6},
      {"Y 0 and X 65535: up-right", {}, true, Joy(65535, 0), 6, 0, 3},
      {"Y 65535 is down", {}, true, Joy(C, 65535), 8, 0, 8},
  };
  for (const Case& c : cases) {
    FakeDevices dev;
    dev.keys = c.keys;
    dev.plugged[0] = c.plugged;
    dev.joy[0] = c.joy;
    PADSTATE pad = Poll(KEYCONFIG{}, dev);
    EXPECT_EQ(pad.wDir, c.dir) << c.name;
    EXPECT_EQ(pad.wButton, c.buttons) << c.name;
    EXPECT_EQ(pad.nDirNumber, c.number) << c.name;
  }
}

TEST(PadPoll, FixedMappingUsesTheJoystickMasks) {
  FakeDevices dev;
  dev.plugged[0] = true;
  dev.joy[0] = Joy(32767, 32767, 0x400);  // joystick button 11
  std::vector<PADSTATE> pads(1);
  // Replacing the default mask 1<<2 makes joystick button 11 (0x400) count as pad button 2, value
  // 4.
  pads[0].dwJoyMask[2] = 0x400;
  PollPad(pads, KEYCONFIG{}, 60, dev);
  EXPECT_EQ(pads[0].wButton, 4);
}

TEST(PadPoll, ConfiguredMapping) {
  // Entries 0 to 3 are left, right, up and down, and entries from 4 are buttons. Opposite keys do
  // not cancel here: left wins over right and up over down. joyEntry(n, code) reads code from
  // joystick n, either an axis constant or a button mask that any one of its bits meets, so mask 6
  // is met by value 4. nCount 6 keeps four directions and two buttons, so Z, X and C give 3.
  constexpr std::uint32_t C = 32767;
  auto joyEntry = [](int n, std::uint16_t code) { return KeyConfigEntry{n, code}; };
  struct Case {
    const char* name;
    std::vector<std::pair<int, KeyConfigEntry>> entries;  // changed entries
    int count, joysticks;
    std::set<int> keys;
    std::array<bool, 2> plugged;
    std::array<platform::JoystickPosition, 2> joy;
    std::uint16_t dir, buttons;
    int number;
  } cases[] = {
      {"left before right", {}, 12, 1, {kLeft, kRight}, {}, {}, 1, 0, 4},
      {"up before down", {}, 12, 1, {kUp, kDown}, {}, {}, 4, 0, 2},
      {"right and down alone", {}, 12, 1, {kRight, kDown}, {}, {}, 10, 0, 9},
      {"keys of the entries", {}, 12, 1, {'Z', 'D'}, {}, {}, 0, 65, 5},
      {"axis code 512 from the X axis", {{1, joyEntry(0, kAxisRight)}}, 12, 1, {}, {true}, {Joy(60000, C)}, 2, 0, 6},
      {"axis code 512 from joystick button 10", {{1, joyEntry(0, kAxisRight)}}, 12, 1, {}, {true},
       {Joy(C, C, 512)}, 2, 0, 6},
      {"axis code 256 at X 10000", {{0, joyEntry(0, kAxisLeft)}}, 12, 1, {}, {true}, {Joy(10000, C)}, 1, 0, 4},
      {"axis codes 1024 and 2048", {{2, joyEntry(0, kAxisUp)}, {3, joyEntry(0, kAxisDown)}}, 12, 1, {}, {true},
       {Joy(C, 65535)}, 8, 0, 8},
      {"button mask", {{4, joyEntry(0, 2)}}, 12, 1, {}, {true}, {Joy(C, C, 2)}, 0, 1, 5},
      {"mask of two buttons", {{5, joyEntry(0, 6)}}, 12, 1, {}, {true}, {Joy(C, C, 4)}, 0, 2, 5},
      {"joystick 1 not polled", {{4, joyEntry(1, 1)}}, 12, 1, {}, {true, true}, {Joy(C, C), Joy(C, C, 1)}, 0, 0, 5},
      {"joystick 1 polled", {{4, joyEntry(1, 1)}}, 12, 2, {}, {true, true}, {Joy(C, C), Joy(C, C, 1)}, 0, 1, 5},
      {"missing joystick is not pressed", {{1, joyEntry(0, kAxisRight)}}, 12, 1, {}, {false}, {}, 0, 0, 5},
      {"count limits the buttons", {}, 6, 1, {'Z', 'X', 'C'}, {}, {}, 0, 3, 5},
      {"unknown source", {{4, joyEntry(9, 1)}}, 12, 1, {}, {true}, {Joy(C, C, 1)}, 0, 0, 5},
  };
  for (const Case& c : cases) {
    KEYCONFIG cfg = Configured();
    // Only the listed entries change; the rest keep KEYCONFIG's defaults, which the first four
    // cases read as keyboard keys.
    for (auto& [i, e] : c.entries) cfg.entries[i] = e;
    cfg.nCount = c.count;
    cfg.nJoysticks = c.joysticks;
    FakeDevices dev;
    dev.keys = c.keys;
    for (int n = 0; n < 2; ++n) {
      dev.plugged[n] = c.plugged[n];
      dev.joy[n] = c.joy[n];
    }
    PADSTATE pad = Poll(cfg, dev);
    EXPECT_EQ(pad.wDir, c.dir) << c.name;
    EXPECT_EQ(pad.wButton, c.buttons) << c.name;
    EXPECT_EQ(pad.nDirNumber, c.number) << c.name;
  }
}

// Polls frames 1..frames; returns the frames on which the joystick was asked.
std::vector<int> AskedFrames(const KEYCONFIG& cfg, FakeDevices& dev, int frames, int n, int unplugAt,
                             std::vector<std::uint16_t>* dirs = nullptr) {
  std::vector<PADSTATE> pads(1);
  std::vector<int> asked;
  for (int f = 1; f <= frames; ++f) {
    // unplugAt 0 never matches, since frames start at 1.
    if (f == unplugAt) dev.plugged[n] = false;
    int before = dev.reads[n];
    PollPad(pads, cfg, 60, dev);
    // A changed count means PollPad asked joystick n on this frame, whether or not the read
    // succeeded.
    if (dev.reads[n] != before) asked.push_back(f);
    if (dirs) dirs->push_back(pads[0].wDir);
  }
  return asked;
}

TEST(PadPoll, FailedJoystickIsAskedAgainAfter120Frames) {
  FakeDevices dev;
  std::vector<int> asked = AskedFrames(KEYCONFIG{}, dev, 250, 0, 0);
  // Never plugged: the read fails on frame 1, frames 2 to 121 skip it, and 122 asks again, so asks
  // are 121 frames apart.
  EXPECT_EQ(asked, (std::vector<int>{1, 122, 243}));
}

TEST(PadPoll, UnpluggedJoystickLeavesTheKeyboardAndIsPickedUpAgain) {
  FakeDevices dev;
  dev.plugged[0] = true;
  dev.joy[0] = Joy(0, 32767);  // held left
  dev.keys = {kRight};
  std::vector<std::uint16_t> dirs;
  std::vector<PADSTATE> pads(1);
  std::vector<int> asked;
  for (int f = 1; f <= 140; ++f) {
    if (f == 4) dev.plugged[0] = false;
    // This replug falls inside the wait, so it is not seen until the countdown ends at frame 125.
    if (f == 50) dev.plugged[0] = true;  // plugged in again during the wait
    int before = dev.reads[0];
    PollPad(pads, KEYCONFIG{}, 60, dev);
    if (dev.reads[0] != before) asked.push_back(f);
    dirs.push_back(pads[0].wDir);
  }
  // Frames 1..3 read it; 4 fails; 5..124 wait; 125 on read it again.
  ASSERT_EQ(asked.size(), 3u + 1 + (140 - 124));
  // asked[3] is the failing read and asked[4] the first read after the wait; frames 125 to 140
  // then add 16 reads.
  EXPECT_EQ(asked[3], 4);
  EXPECT_EQ(asked[4], 125);
  EXPECT_EQ(dirs[2], kPadLeft);    // frame 3: the joystick
  // While the joystick is out, the keyboard's right alone sets the direction; no stale joystick
  // left remains.
  EXPECT_EQ(dirs[3], kPadRight);   // frame 4: the keyboard alone
  EXPECT_EQ(dirs[123], kPadRight); // frame 124
  EXPECT_EQ(dirs[124], kPadLeft);  // frame 125: the joystick again
  // After the successful reads from frame 125, bJoyPresent[0] is 1 again.
  EXPECT_EQ(pads[0].bJoyPresent[0], 1);
}

TEST(PadPoll, AMissingSecondJoystickDoesNotSilenceTheFirst) {
  KEYCONFIG cfg = Configured();
  cfg.nJoysticks = 2;
  cfg.entries[0] = {0, kAxisLeft};
  FakeDevices dev;
  dev.plugged[0] = true;
  dev.joy[0] = Joy(0, 32767);
  std::vector<std::uint16_t> dirs;
  std::vector<int> askedSecond = AskedFrames(cfg, dev, 130, 1, 0, &dirs);
  // Joystick 1 keeps its own countdown and is asked on frames 1 and 122 only. Meanwhile joystick 0
  // is read on all 130 frames and its left holds throughout.
  EXPECT_EQ(askedSecond, (std::vector<int>{1, 122}));
  EXPECT_EQ(dev.reads[0], 130);
  EXPECT_EQ(std::count(dirs.begin(), dirs.end(), kPadLeft), 130);
}
