#pragma once
// A General MIDI synthesizer (FluidSynth) that renders into the caller's
// buffer: no audio driver of its own. The soundfont is the one the player's
// settings name, else the one in the environment variable TARVIK_SOUNDFONT,
// else the first found in the usual Debian places.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The soundfont the player's settings name (empty: none named).
void UseSoundFont(const std::string& path);

class MidiSynth {
 public:
  // Null with a reason when no soundfont can be found or loaded.
  static std::unique_ptr<MidiSynth> Create(int sampleRate, std::string& error);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  const std::string& SoundFontPath() const;
  // A channel message packed as status | data1 << 8 | data2 << 16. System
  // messages (status F0 and above) are ignored.
  void ShortMessage(std::uint32_t message);
  // A system-exclusive message without its F0 and F7 framing.
  void SysEx(const std::uint8_t* data, int size);
  // Silences every channel at once (notes and their release).
  void AllSoundOff();
  // Adds `frames` interleaved stereo frames to out.
  void Render(float* out, int frames);

 private:
  MidiSynth() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
