#pragma once
// Where the mix goes: the sound card, a wave file written in step with the
// frames (--audio-out: 1/60 s of sound per frame, so a headless run gives the
// same file every time), or nowhere (silence). Also holds the program's one
// mixer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/Mixer.hpp"
#include "platform/Files.hpp"

namespace platform {
class AudioDevice;
}

// A 16-bit stereo wave file at kMixRate, its sizes filled in when closed.
// It stands at its name only once closed, whole.
class WavWriter {
 public:
  bool Open(const std::string& path, std::string& error);
  void Write(const std::int16_t* frames, int count);
  bool Close(std::string& error);
  bool IsOpen() const { return file_.has_value(); }

 private:
  std::optional<platform::PendingFile> file_;
  std::uint64_t dataBytes_ = 0;
};

// Float mix to 16-bit samples, clipped.
void ConvertToInt16(const float* in, std::int16_t* out, int samples);

class AudioOut {
 public:
  AudioOut();
  ~AudioOut();
  Mixer& mixer() { return mixer_; }

  // Mixing goes to this file instead of a device (set before Open).
  void SetFile(const std::string& path) { filePath_ = path; }
  // Opens the file or the sound card. False with a reason when neither can be
  // had; the mixer then runs unheard.
  bool Open(std::string& error);
  void Close();
  bool ToFile() const { return file_.IsOpen(); }

  // Each frame's mix (16-bit stereo sample frames at kMixRate) also goes here.
  using FrameSink = std::function<void(const std::int16_t* frames, int count)>;
  void SetFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }

  // After each frame: with a file or a sink, mixes 1/60 s into it.
  void FrameDone();

 private:
  Mixer mixer_;
  std::string filePath_;
  WavWriter file_;
  FrameSink frameSink_;
  std::unique_ptr<platform::AudioDevice> device_;
};

// The program's audio output.
AudioOut& Audio();
