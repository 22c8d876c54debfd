#pragma once
// The player's comforts while a game runs: the screenshot key, fast-forward
// while a key is held, and full screen switched by a key or Alt+Enter. None of
// them touches the game's files or its play.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Files.hpp"

struct KEYCONFIG;
struct PlayerSettings;

// Where the screenshot key saves, beside the player's saves in the game folder.
inline constexpr const char* kScreenshotFolder = "user_data/screenshots";

// The keys of the comforts from the settings. A key that the game's own key
// settings give to the pad is turned off, with a line in the report.
void UseComfortKeys(const PlayerSettings& settings, const KEYCONFIG& gameKeys);
// Main thread: whether full screen is on, and what switches the window.
void SetFullScreenState(bool on, std::function<void(bool)> apply);
bool FullScreenOn();
// Main thread, for each key pressed (repeat: the key was already down, as a
// held key repeats): runs the comfort of the key, if it has one.
void HandleComfortKey(int virtualKey, bool repeat);
// Game thread: whether the fast-forward key is held.
bool FastForwardHeld();
// Game thread, after a frame is presented: saves it when the screenshot key
// asked for it.
void TakeWantedScreenshot(const std::uint32_t* frame, int width, int height);
int ScreenshotsTaken();

// "YYYY-MM-DD_hh-mm-ss.png", and for the n-th picture of the same second
// (n >= 2) "YYYY-MM-DD_hh-mm-ss (n).png".
std::string ScreenshotFileName(const platform::LocalTime& time, int n);
// The first of those names in `folder` that `exists` does not know.
std::string FreeScreenshotPath(const std::string& folder, const platform::LocalTime& time,
                               const std::function<bool(const std::string&)>& exists);
