// Real joysticks through SDL, with SDL's virtual joysticks standing in for the
// hardware: positions, buttons, the game controller layout, unplugging and
// plugging in, and PollPad on top of them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/PadPoll.hpp"
#include "platform/Joystick.hpp"

namespace {

// SetUp starts the joystick layer for each test and TearDown shuts SDL down. A test that takes
// handles through Control must call CloseControls before it ends.
class Joysticks : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this hint when its joystick subsystem starts, so it has to be set before
    // InitJoysticks.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_TRUE(platform::InitJoysticks()) << SDL_GetError();
  }
  void TearDown() override {
    platform::QuitJoysticks();
    SDL_Quit();
  }

  // A plain joystick: 2 axes, 12 buttons, 1 hat.
  static int AttachPlain() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1); }
  // The game controller type, given every standard axis and button, lets SDL treat the virtual
  // device as a game controller. The layout test checks this with SDL_IsGameController.
  static int AttachController() {
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  }
  static SDL_Joystick* Handle(int deviceIndex) {
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
  }
  // Our own handle to set the virtual device's inputs.
  SDL_Joystick* Control(int deviceIndex) {
    // A second handle, separate from whatever ReadJoystick uses, through which the test sets the
    // virtual inputs. It is kept in opened_ so that CloseControls can close it.
    SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
    opened_.push_back(j);
    return j;
  }
  ~Joysticks() override = default;

 private:
  std::vector<SDL_Joystick*> opened_;

 public:
  void CloseControls() {
    for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
    opened_.clear();
  }
};

}  // namespace

// With no device attached, a read fails at index 0, at a higher index and at a negative one.
TEST_F(Joysticks, NoDeviceFailsTheRead) {
  platform::JoystickPosition p;
  EXPECT_FALSE(platform::ReadJoystick(0, p));
  EXPECT_FALSE(platform::ReadJoystick(8, p));
  EXPECT_FALSE(platform::ReadJoystick(-1, p));
}

// Axes move from SDL's -32768..32767 to 0..65535 by adding 32768, so the centre is 32768. Button b
// sets bit b, so buttons 0 and 9 give 0x201. A hat away from its centre wins over centred axes and
// pushes x and y to 0 or 65535.
TEST_F(Joysticks, PlainJoystickGivesAxesHatAndButtons) {
  int index = AttachPlain();
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* j = Control(index);
  ASSERT_NE(j, nullptr) << SDL_GetError();
  struct Case {
    Sint16 x, y;
    Uint8 hat;
    std::vector<int> buttons;
    std::uint32_t wantX, wantY, wantButtons;
  } cases[] = {
      {0, 0, SDL_HAT_CENTERED, {}, 32768, 32768, 0},
      {-32768, 32767, SDL_HAT_CENTERED, {0, 9}, 0, 65535, 0x201},
      {0, 0, SDL_HAT_LEFTUP, {11}, 0, 0, 0x800},
      {0, 0, SDL_HAT_RIGHTDOWN, {}, 65535, 65535, 0},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(j, 0, c.x);
    SDL_JoystickSetVirtualAxis(j, 1, c.y);
    SDL_JoystickSetVirtualHat(j, 0, c.hat);
    // All twelve buttons are set on every case, which releases any button the previous case held.
    for (int b = 0; b < 12; ++b)
      SDL_JoystickSetVirtualButton(j, b, std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end());
    platform::JoystickPosition p;
    ASSERT_TRUE(platform::ReadJoystick(0, p));
    EXPECT_EQ(p.x, c.wantX);
    EXPECT_EQ(p.y, c.wantY);
    EXPECT_EQ(p.buttons, c.wantButtons);
  }
  CloseControls();
}

// A game controller is read through a fixed layout. A, B, X, Y, the left and right shoulders, Back
// and Start set bits 0 to 7 in that order. Guide and the left stick button set nothing. The d-pad
// pushes x and y to their ends, as a hat does.
TEST_F(Joysticks, GameControllerGetsTheFixedLayout) {
  int index = AttachController();
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  SDL_Joystick* j = Control(index);
  ASSERT_NE(j, nullptr);
  struct Case {
    std::vector<int> buttons;  // SDL_GameControllerButton values held
    Sint16 leftX, leftY;
    std::uint32_t wantX, wantY, wantButtons;
  } cases[] = {
      {{SDL_CONTROLLER_BUTTON_A}, 0, 0, 32768, 32768, 1},
      {{SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y}, 0, 0, 32768, 32768, 2 | 8},
      {{SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, 0, 0, 32768, 32768, 4 | 16},
      {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START}, 0, 0, 32768,
       32768, 32 | 64 | 128},
      {{SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK}, 0, 0, 32768, 32768, 0},
      {{}, -32768, 32767, 0, 65535, 0},
      {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 0, 65535, 0, 0},
      {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0, 0, 0, 65535, 0},
  };
  for (const Case& c : cases) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      SDL_JoystickSetVirtualButton(j, b, std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end());
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, c.leftX);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, c.leftY);
    platform::JoystickPosition p;
    ASSERT_TRUE(platform::ReadJoystick(0, p));
    EXPECT_EQ(p.x, c.wantX);
    EXPECT_EQ(p.y, c.wantY);
    EXPECT_EQ(p.buttons, c.wantButtons);
  }
  CloseControls();
}

// Once the device is detached the read fails. A newly attached device is then read at index 0 with
// no new init.
TEST_F(Joysticks, UnpluggedFailsAndPluggedInIsPickedUp) {
  int index = AttachPlain();
  ASSERT_GE(index, 0);
  platform::JoystickPosition p;
  ASSERT_TRUE(platform::ReadJoystick(0, p));
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  EXPECT_FALSE(platform::ReadJoystick(0, p));
  ASSERT_GE(AttachPlain(), 0);
  EXPECT_TRUE(platform::ReadJoystick(0, p));
}

// With bUse set, the entry at index 1 holds source 0 and the code kAxisRight. With it, the held
// tenth button reads as a right direction with nDirNumber 6.
TEST_F(Joysticks, ConfiguredAxisCodeFiresFromJoystickButton10) {
  int index = AttachPlain();
  ASSERT_GE(index, 0);
  SDL_Joystick* j = Control(index);
  SDL_JoystickSetVirtualButton(j, 9, 1);  // the tenth button
  KEYCONFIG cfg;
  cfg.bUse = 1;
  cfg.entries[1] = {0, kAxisRight};
  std::vector<PADSTATE> pads(1);
  PollPad(pads, cfg, 60);
  EXPECT_EQ(pads[0].wDir, kPadRight);
  EXPECT_EQ(pads[0].nDirNumber, 6);
  // With the fixed mapping the same button is no pad button.
  PollPad(pads, KEYCONFIG{}, 60);
  EXPECT_EQ(pads[0].wDir, 0);
  EXPECT_EQ(pads[0].wButton, 0);
  CloseControls();
}
