/*
 * Keeps up to eight opened SDL devices in slots indexed by device number and reads them on demand
 * from the game thread. InitJoysticks starts the subsystems with joystick events and automatic
 * updates turned off, so ReadJoystick must refresh the state itself, under SDL's joystick lock,
 * before each read. A read first closes a slot whose device was unplugged, then opens device n
 * again when it is present, and picks the controller layout or the plain layout by what Open
 * found. QuitJoysticks closes every slot before it stops the subsystems.
 */
#include "platform/Joystick.hpp"

#include <SDL.h>

#include <array>

namespace platform {

namespace {

// The open handles of one device number; both are null while the slot is closed.
struct Slot {
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* controller = nullptr;  // set when the device is a game controller
};

std::array<Slot, kMaxJoysticks> gSlots;
bool gStarted = false;

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// A controller's joystick was taken from the controller, so only the controller is closed; the
// slot is then emptied so that Open can fill it again.
void Close(Slot& s) {
  if (s.controller)
    SDL_GameControllerClose(s.controller);
  else if (s.joystick)
    SDL_JoystickClose(s.joystick);
  s = Slot{};
}

// Fails when device n does not exist now, for example n = 3 with two devices plugged in; a failed
// open leaves the slot empty.
bool Open(int n, Slot& s) {
  if (n >= SDL_NumJoysticks()) return false;
  if (SDL_IsGameController(n)) {
    s.controller = SDL_GameControllerOpen(n);
    if (s.controller) s.joystick = SDL_GameControllerGetJoystick(s.controller);
  } else {
    s.joystick = SDL_JoystickOpen(n);
  }
  if (!s.joystick) Close(s);
  return s.joystick != nullptr;
}

// SDL's axis range -32768..32767 to the pad's 0..65535.
std::uint32_t Position(Sint16 axis) { return static_cast<std::uint32_t>(axis + 32768); }

// The d-pad is read after the stick, so a pressed direction overrides the stick with an end value.
void ReadController(SDL_GameController* c, JoystickPosition& out) {
  out.x = Position(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  out.y = Position(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) out.x = 0;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) out.x = 65535;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) out.y = 0;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) out.y = 65535;
  static constexpr SDL_GameControllerButton kLayout[] = {
      SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_X,           SDL_CONTROLLER_BUTTON_Y,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
      SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_START};
  out.buttons = 0;
  for (int i = 0; i < 8; ++i)
    if (SDL_GameControllerGetButton(c, kLayout[i])) out.buttons |= 1u << i;
}

void ReadPlain(SDL_Joystick* j, JoystickPosition& out) {
  int axes = SDL_JoystickNumAxes(j);
  // A missing axis reads as the centre, 32767.
  out.x = axes > 0 ? Position(SDL_JoystickGetAxis(j, 0)) : 32767;
  out.y = axes > 1 ? Position(SDL_JoystickGetAxis(j, 1)) : 32767;
  if (SDL_JoystickNumHats(j) > 0) {
    // Many simple pads report their cross as a hat rather than as axes.
    Uint8 hat = SDL_JoystickGetHat(j, 0);
    if (hat & SDL_HAT_LEFT) out.x = 0;
    if (hat & SDL_HAT_RIGHT) out.x = 65535;
    if (hat & SDL_HAT_UP) out.y = 0;
    if (hat & SDL_HAT_DOWN) out.y = 65535;
  }
  int buttons = SDL_JoystickNumButtons(j);
  out.buttons = 0;
  // Only 32 buttons fit in the 32-bit button word.
  for (int i = 0; i < buttons && i < 32; ++i)
    if (SDL_JoystickGetButton(j, i)) out.buttons |= 1u << i;
}

}  // namespace

bool InitJoysticks() {
  if (gStarted) return true;
  // The game thread updates the devices itself when it reads them; the event
  // pump of the main thread leaves them alone and queues no joystick events.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(kSubsystems) != 0) return false;
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  gStarted = true;
  return true;
}

void QuitJoysticks() {
  if (!gStarted) return;
  for (Slot& s : gSlots) Close(s);
  SDL_QuitSubSystem(kSubsystems);
  gStarted = false;
}

bool ReadJoystick(int n, JoystickPosition& out) {
  if (!gStarted || n < 0 || n >= kMaxJoysticks) return false;
  SDL_LockJoysticks();
  // Automatic updates are off, so the device state is refreshed here before it is read.
  SDL_JoystickUpdate();
  Slot& s = gSlots[n];
  // An unplugged device is closed first, so the same call then tries to open whatever device now
  // has number n.
  if (s.joystick && !SDL_JoystickGetAttached(s.joystick)) Close(s);
  bool ok = s.joystick || Open(n, s);
  if (ok) {
    JoystickPosition pos;
    if (s.controller)
      ReadController(s.controller, pos);
    else
      ReadPlain(s.joystick, pos);
    out = pos;
  }
  SDL_UnlockJoysticks();
  return ok;
}

}  // namespace platform
