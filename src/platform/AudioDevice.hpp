#pragma once
// The sound card: one SDL audio device, 16-bit stereo, pulled by a callback on
// SDL's own audio thread. Without a device (a server, --headless) Open fails
// with a reason and the caller plays silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class AudioDevice {
 public:
  // Fills `frames` interleaved stereo frames; runs on the audio thread.
  using Fill = std::function<void(std::int16_t* out, int frames)>;

  static std::unique_ptr<AudioDevice> Open(int sampleRate, Fill fill, std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  AudioDevice() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
