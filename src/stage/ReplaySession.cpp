#include "stage/ReplaySession.hpp"

#include <ctime>
#include <filesystem>

#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "stage/ReplayName.hpp"
#include "stage/StageInPlay.hpp"

void ReplaySession::StartAttempt(const GameProgress& now, std::uint32_t seed) {
  previous = std::move(current);
  current.snapshot = now;
  current.replay.Clear();
  current.replay.Rewind();
  current.replay.nSeed = static_cast<std::int32_t>(seed);
}

ReplaySession& Replays() {
  static ReplaySession session;
  return session;
}

std::string ProposedReplayName() {
  return DefaultReplayName(Progress(), platform::ToLocalTime(std::time(nullptr)),
                           [](const std::string& p) { return ResolveGamePath(p).has_value(); });
}

bool SaveReplayTake(ReplayKey key, const std::string& gamePath) {
  const ReplayTake& take = Replays().Take(key);
  const std::string name = gamePath.empty() ? ProposedReplayName() : gamePath;
  if (name.empty() && !Progress().stageFile.empty()) {
    // A thousand replays of this stage saved within this minute: the save is
    // refused rather than written over one of them, and the play goes on.
    ErrorBox("リプレイを保存できません！%s のこの分のリプレイ名は (999) まですべて使われています。",
             SjisToUtf8(Progress().stageFile).c_str());
    return true;
  }
  if (name.empty()) {
    LogReport("the replay has no stage to be named after; it is not saved");
    return false;
  }
  if (!SaveReplay(name, take.replay, PlayStage(), KeptStage(), take.snapshot)) return false;
  std::error_code ec;
  const auto disk = ResolveGamePath(name);
  LogReport("replay saved: %s", disk ? std::filesystem::absolute(*disk, ec).c_str() : SjisToUtf8(name).c_str());
  return true;
}

bool BeginPlayback(const std::string& path) {
  ReplaySession& r = Replays();
  if (!LoadReplay(path, PlayStage(), KeptStage(), r.playback, Progress())) return false;
  r.playbackPath = path;
  r.playbackStart = Progress();
  return true;
}

bool ReloadPlayback() {
  ReplaySession& r = Replays();
  ++r.nPlaybackRestarts;
  // A pass may have changed the play record (the carried hero values of a
  // clear, say); the next one starts where the first did.
  Progress() = r.playbackStart;
  return LoadReplay(r.playbackPath, PlayStage(), KeptStage(), r.playback, Progress());
}
