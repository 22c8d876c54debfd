#pragma once
// The key-down table that stands in for GetAsyncKeyState: one entry per
// Windows virtual-key code, written by the event pump of the main thread and
// read by the game threads.
#include <cstdint>

namespace platform {

// Shift, Ctrl and Alt (0x10 to 0x12) are down when their left or right key is.
bool IsKeyDown(int virtualKey);
void SetKeyDown(int virtualKey, bool down);
void ReleaseAllKeys();
// Windows virtual-key code of an SDL scancode, 0 when the key has none. The
// left and right modifiers give their own codes (0xA0 to 0xA5).
int VirtualKeyFromScancode(int scancode);
// The code a key message carries: the generic code for a left or right
// modifier, as Windows sends it.
int MessageKey(int virtualKey);

}  // namespace platform
