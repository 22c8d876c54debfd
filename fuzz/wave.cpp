// Wave files from arbitrary bytes: the RIFF walk and the format checks accept
// or refuse, and a sound they accept plays, looping, through the mixer without
// reading outside its samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/Sound.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> image(data, data + size);
  WaveFormat format;
  std::vector<std::uint8_t> samples;
  if (!ParseWave(image, "fuzz.wav", format, samples)) return 0;
  if (samples.empty() || samples.size() > size) __builtin_trap();
  auto pcm = SoundSamples(format, std::move(samples));
  if (!pcm) return 0;
  if (pcm->Frames() < 1) __builtin_trap();
  Mixer mixer;
  mixer.Restart(mixer.CreateBuffer(pcm), true);
  float out[2 * 512];
  for (int i = 0; i < 4; ++i) {
    mixer.Render(out, 512);
    for (float v : out)
      if (!(std::fabs(v) <= 1.0f)) __builtin_trap();
  }
  return 0;
}
