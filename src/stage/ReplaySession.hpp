#pragma once
// The replays of the running game: the attempt being recorded and the one
// before it, each with the play record as it began, and the replay being
// played back with its file (read again whenever playback starts over).
#include <cstdint>
#include <string>

#include "data/GameProgress.hpp"
#include "stage/Replay.hpp"

struct ReplayTake {
  cReplay replay;
  GameProgress snapshot;
};

// Which take a save key asks for: F1 the current attempt, F2 the previous.
enum class ReplayKey { kCurrent = 0, kPrevious = 1 };

struct ReplaySession {
  ReplayTake current;
  ReplayTake previous;
  cReplay playback;
  std::string playbackPath;
  // The play record as playback began: every pass starts from it, also when
  // the file holds none of its own (version 172 and older).
  GameProgress playbackStart;
  // How often playback has started over (a pass ended).
  int nPlaybackRestarts = 0;
  // The game path the save dialog chose for the save asked for next (empty:
  // the proposed name); the save takes it.
  std::string chosenName;

  // A recorded attempt starts: the current take becomes the previous one, the
  // current one starts empty with the play record of now and the attempt's
  // seed.
  void StartAttempt(const GameProgress& now, std::uint32_t seed);
  ReplayTake& Take(ReplayKey key) { return key == ReplayKey::kPrevious ? previous : current; }
};

ReplaySession& Replays();

// The name a take saved now is proposed under (a game path; empty when the
// play has no stage to name it after).
std::string ProposedReplayName();
// Saves a take of the running game (with the stage in play and its kept copy)
// under a game path (empty: the proposed name). False when nothing could be
// written (reported). When every numbered name of this minute is taken the
// save is refused with a box and the result is true: nothing was lost and the
// game goes on.
bool SaveReplayTake(ReplayKey key, const std::string& gamePath);

// Starts playing back a replay file: its stage, its replay and the play
// record it holds are read over the running ones, and the play record that
// results is kept for every pass. False when it cannot be read (reported).
bool BeginPlayback(const std::string& path);

// The play record goes back to the one playback began with, and the
// playback file is read again into the stage in play, its kept copy, the
// playback replay and the play record. False when it cannot be read
// (reported).
bool ReloadPlayback();
