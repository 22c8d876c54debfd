/*
 * Recognises replay files by their extension and starts playback, switching the scene manager to
 * the replay's game mode and play kind.
 */
#include "scenes/ReplayStart.hpp"

#include <strings.h>

#include "data/GameProgress.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/ReplaySession.hpp"

namespace {
constexpr int kReplayGameMode = 4;
constexpr int kReplayPlayKind = 3;
}  // namespace

bool IsReplayFileName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // Compares the five characters after the last dot, ignoring case. For example, "a.RPL4_01"
  // matches, while a name with no dot never does.
  return dot != std::string::npos && strncasecmp(path.c_str() + dot + 1, "rpl4_", 5) == 0;
}

bool StartReplay(const std::string& path) {
  GameProgress& p = Progress();
  ResetProgressForNewPlay(p);
  if (!BeginPlayback(path)) return false;
  SceneManager& sm = Scenes();
  sm.gameMode = kReplayGameMode;
  sm.playKind = kReplayPlayKind;
  sm.freeStageStart = 0;
  return true;
}
