#pragma once
// The key-down table that stands in for GetAsyncKeyState: one entry per
// Windows virtual-key code, written by the event pump of the main thread and
// read by the game threads.
#include <cstdint>

namespace platform {

bool IsKeyDown(int virtualKey);
void SetKeyDown(int virtualKey, bool down);
void ReleaseAllKeys();
// Windows virtual-key code of an SDL scancode, 0 when the key has none.
int VirtualKeyFromScancode(int scancode);

}  // namespace platform
