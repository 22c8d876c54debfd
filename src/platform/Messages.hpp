#pragma once
// Window message numbers. The game code speaks in the numbers it always used, so
// requests between the threads keep their ids on every platform.
#include <cstdint>

namespace platform {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_APP = 0x8000;

constexpr std::uint32_t UM_NAMEENTRY = 1025;
constexpr std::uint32_t UM_OPENSTAGE = 1026;
constexpr std::uint32_t UM_OPENREPLAY = 1027;
constexpr std::uint32_t UM_SAVEREPLAY = 1028;
constexpr std::uint32_t UM_PLAYSOUND = 1029;
constexpr std::uint32_t UM_BGM = 1030;
constexpr std::uint32_t UM_RESTORE = 1124;

constexpr int VK_ESCAPE = 27;
// In the lParam of WM_KEYDOWN: the key was already down (a held key repeating).
constexpr LPARAM kKeyRepeatBit = LPARAM{1} << 30;

}  // namespace platform
