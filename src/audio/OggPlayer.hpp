#pragma once
// One music channel's Ogg Vorbis player: a file streamed from disk through the
// mixer, with a loop count and a volume (the five operations the music manager
// uses: open, play, stop, set volume, set loop count).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/Mixer.hpp"

namespace platform {
class OggDecoder;
}

class OggPlayer : public MixSource {
 public:
  OggPlayer();
  ~OggPlayer() override;

  // Opens a file on disk at full volume without repeats; false (and closed)
  // when it is not a playable Ogg.
  bool Open(const std::string& path);
  void Close();
  void Play();
  void Stop();
  // 1.0 is the file's own level.
  void SetVolume(float volume);
  // How many more times the piece starts again from its beginning after it
  // ends (0x7FFFFFFF: for ever).
  void SetLoopCount(int count);
  bool Playing() const;

  void Mix(float* out, int frames) override;

 private:
  // Refills the decoded block; false at the end of the piece.
  bool Refill();

  mutable std::mutex mutex_;  // held while decoding: the mixer's own lock is not
  std::unique_ptr<platform::OggDecoder> decoder_;
  bool playing_ = false;
  float volume_ = 1.0f;
  int loops_ = 0;
  double step_ = 1.0;        // file frames per mixed frame
  double pos_ = 0;           // position inside the decoded block
  std::vector<float> block_; // decoded stereo frames; the last frame of the previous block first
  int blockFrames_ = 0;
};
