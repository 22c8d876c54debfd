#pragma once
// The software mixer that stands in for the sound card's buffers: sound
// buffers that share one block of samples (a sound and its copies), each with
// its own play position, loop flag and volume, plus streamed music sources.
// The output is stereo float at kMixRate; every buffer keeps its own format
// and is resampled here.
//
// Threads: buffer operations come from the window thread (and the menu cursor
// sound from the game thread); Render runs on the audio thread, or on the game
// thread when mixing into a file. One lock guards the buffers; it is held only
// for the arithmetic of mixing them. Music sources are rendered after that
// lock is released, each under its own lock, because they decode files.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

constexpr int kMixRate = 44100;

// PCM samples as a wave file holds them: 8-bit unsigned or 16-bit signed
// little-endian, one or two channels interleaved.
struct PcmData {
  int rate = 0;
  int bits = 0;
  int channels = 0;
  std::vector<std::uint8_t> bytes;

  int Frames() const { return channels && bits ? static_cast<int>(bytes.size() / (channels * bits / 8)) : 0; }
  // Sample of channel c (0 or 1; mono gives the same for both) in -1..1.
  float Sample(int frame, int c) const;
};

// A music stream the mixer pulls: adds `frames` stereo frames to out.
class MixSource {
 public:
  virtual ~MixSource() = default;
  virtual void Mix(float* out, int frames) = 0;
};

// Attenuation in hundredths of a decibel (0 full, -10000 silent) as a gain.
float GainFromHundredthsDb(int volume);

class Mixer {
 public:
  // A buffer playing `data`; copies made from the same data share it.
  // Returns the handle.
  int CreateBuffer(std::shared_ptr<const PcmData> data);
  void ReleaseBuffer(int handle);
  // Stop, rewind to the first frame, and play, looping if asked.
  void Restart(int handle, bool loop);
  void Stop(int handle);
  bool IsPlaying(int handle) const;
  // The position in frames of the buffer's own data.
  double Position(int handle) const;
  void SetVolume(int handle, int volume);
  int Volume(int handle) const;
  int BufferCount() const;

  void AddSource(std::shared_ptr<MixSource> source);
  void RemoveSource(const MixSource* source);

  // Mixes `frames` stereo frames into out (overwritten).
  void Render(float* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const PcmData> data;
    double pos = 0;
    bool playing = false;
    bool loop = false;
    int volume = 0;
    float gain = 1.0f;
  };
  Voice* Find(int handle);
  const Voice* Find(int handle) const;
  void MixVoice(Voice& v, float* out, int frames);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Voice>> voices_;  // index = handle - 1
  std::vector<int> freeHandles_;
  std::vector<std::shared_ptr<MixSource>> sources_;
};
