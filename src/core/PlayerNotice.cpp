/*
 * Keeps one current notice with a frame countdown, plus every notice posted, under one mutex. Each
 * PlayerNoticeForFrame call uses up one of the 300 frames.
 */
#include "core/PlayerNotice.hpp"

#include <mutex>

namespace {
constexpr int kShownFrames = 300;  // five seconds at 60 frames a second

std::mutex gMutex;
std::string gText;
int gFramesLeft = 0;
std::vector<std::string> gPosted;
}  // namespace

void PostPlayerNotice(const std::string& text) {
  std::lock_guard lock(gMutex);
  gText = text;
  gFramesLeft = kShownFrames;
  gPosted.push_back(text);
}

std::string PlayerNoticeForFrame() {
  std::lock_guard lock(gMutex);
  if (gFramesLeft <= 0) return {};
  --gFramesLeft;
  return gText;
}

std::vector<std::string> PostedPlayerNotices() {
  std::lock_guard lock(gMutex);
  return gPosted;
}
