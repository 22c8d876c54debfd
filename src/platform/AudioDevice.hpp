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
  // Called once, on the audio thread, when a fill ended by an exception (with
  // its text); the device plays silence from then on.
  using Failed = std::function<void(const std::string& what)>;

  static std::unique_ptr<AudioDevice> Open(int sampleRate, Fill fill, Failed failed, std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  AudioDevice() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
