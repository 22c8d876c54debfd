/*
 * Shares comfort keys and requests between two threads. The main thread handles key presses and
 * the full-screen switch, and the game thread reads fast-forward and saves a requested screenshot
 * after each presented frame, so keys and flags are atomics. Until UseComfortKeys runs, every
 * comfort key is 0 and only Alt+Enter does anything.
 */
#include "shell/Comforts.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "core/Log.hpp"
#include "input/KeyConfig.hpp"
#include "platform/Keys.hpp"
#include "platform/Png.hpp"
#include "shell/KeyNames.hpp"
#include "shell/PlayerSettings.hpp"

namespace {
constexpr int kVkEnter = 0x0D, kVkAlt = 0x12;

struct ComfortKeys {
  std::atomic<int> screenshot{0}, fastForward{0}, fullScreen{0};
};
ComfortKeys gKeys;
std::atomic<bool> gScreenshotWanted{false};
std::atomic<int> gScreenshots{0};
std::atomic<bool> gFullScreen{false};
std::function<void(bool)> gApplyFullScreen;

// The key, or 0 with a report line when the game's key settings use it.
int FreeOfTheGame(const char* what, int vk, const KEYCONFIG& gameKeys) {
  std::string why = GameKeyReason(vk, gameKeys);
  // A key of 0 stays 0, which means off; any other key is kept only when the game's key settings
  // give no reason against it.
  if (vk == 0 || why.empty()) return vk;
  LogReport("%s key %s: %s; the %s key is off", what, KeyName(vk).c_str(), why.c_str(), what);
  return 0;
}
}  // namespace

void UseComfortKeys(const PlayerSettings& s, const KEYCONFIG& gameKeys) {
  gKeys.screenshot = FreeOfTheGame("screenshot", s.screenshotKey, gameKeys);
  gKeys.fastForward = FreeOfTheGame("fast-forward", s.fastForwardKey, gameKeys);
  gKeys.fullScreen = FreeOfTheGame("fullscreen", s.fullScreenKey, gameKeys);
}

void SetFullScreenState(bool on, std::function<void(bool)> apply) {
  gFullScreen = on;
  gApplyFullScreen = std::move(apply);
}

bool FullScreenOn() { return gFullScreen; }

void HandleComfortKey(int vk, bool repeat) {
  // Returning on 0 also keeps a turned-off comfort key, stored as 0, from ever matching below, and
  // skipping repeats means a held key switches only once.
  if (vk == 0 || repeat) return;
  if (vk == gKeys.fullScreen || (vk == kVkEnter && platform::IsKeyDown(kVkAlt))) {
    gFullScreen = !gFullScreen;
    LogReport("display: %s", gFullScreen ? "full screen" : "window");
    if (gApplyFullScreen) gApplyFullScreen(gFullScreen);
  } else if (vk == gKeys.screenshot) {
    gScreenshotWanted = true;
  }
}

bool FastForwardHeld() {
  int key = gKeys.fastForward;
  return key != 0 && platform::IsKeyDown(key);
}

std::string ScreenshotFileName(const platform::LocalTime& t, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string s = name;
  // An n of 1 gives the plain name; an n of 2 adds " (2)" before ".png".
  if (n >= 2) s += " (" + std::to_string(n) + ")";
  return s + ".png";
}

std::string FreeScreenshotPath(const std::string& folder, const platform::LocalTime& time,
                               const std::function<bool(const std::string&)>& exists) {
  // Counts up from 1 until a name is free, so the loop ends only when exists reports false for one
  // of them.
  for (int n = 1;; ++n) {
    std::string path = folder + "/" + ScreenshotFileName(time, n);
    if (!exists(path)) return path;
  }
}

void TakeWantedScreenshot(const std::uint32_t* frame, int width, int height) {
  // exchange clears the request in the same step that reads it, so one key press saves at most one
  // frame; a null frame still uses up the request.
  if (!gScreenshotWanted.exchange(false) || !frame) return;
  std::string error;
  // The folder is made beneath the game folder: a linked screenshot folder
  // that leads out of it is refused.
  if (!platform::MakeFolders(kScreenshotFolder, error)) {
    LogReport("screenshot: %s", error.c_str());
    return;
  }
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  std::string path = FreeScreenshotPath(kScreenshotFolder, platform::ToLocalTime(seconds), [](const std::string& p) {
    // Any entry that is not Missing, a folder too, makes the name taken.
    return platform::EntryAt(p) != platform::EntryKind::Missing;
  });
  if (!platform::WritePng(path, frame, width, height, error)) {
    LogReport("screenshot %s: %s", path.c_str(), error.c_str());
    return;
  }
  ++gScreenshots;
  LogReport("screenshot %s", path.c_str());
}

int ScreenshotsTaken() { return gScreenshots; }
