// The mixer's cost: 10 s of sound with 16 effects playing at once, one Ogg
// Vorbis stream and the MIDI synth playing a busy piece, mixed in blocks of
// one game frame. The reference is the 10 s of real time the sound lasts:
// the counter "cpu_share" is CPU time / 10 s (1.0 would use a whole core).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "audio/GmSynth.hpp"
#include "audio/MidiStreamPlayer.hpp"
#include "audio/Mixer.hpp"
#include "audio/OggPlayer.hpp"

#include "BenchRatio.hpp"

namespace {
constexpr int kSeconds = 10;
// One game frame of samples at 60 frames per second; the render loop mixes kSeconds of sound in
// blocks of this size.
constexpr int kBlock = kMixRate / 60;

struct Assets {
  std::filesystem::path dir;
  std::string ogg;
  std::string midi;
  std::vector<std::shared_ptr<const PcmData>> sounds;

  Assets() {
    // The process id in the folder name keeps concurrent runs from writing into the same place.
    dir = std::filesystem::temp_directory_path() / ("tarvik-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ogg = (dir / "music.ogg").string();
    std::string cmd = "sox -n -c 2 -r 44100 '" + ogg + "' synth 10 pluck C3 pluck E3 pluck G3 2>/dev/null";
    // Without sox the Ogg path is left empty, and each run that includes the Ogg part is then
    // skipped with an error.
    if (std::system(cmd.c_str()) != 0) ogg.clear();
    midi = (dir / "music.mid").string();
    WriteMidi(midi);
    // Sixteen one-second effects at 22050 Hz, 16-bit mono, each its own pitch.
    for (int s = 0; s < 16; ++s) {
      auto pcm = std::make_shared<PcmData>();
      pcm->rate = 22050;
      pcm->bits = 16;
      pcm->channels = 1;
      // 22050 samples at 22050 Hz make one second; each 16-bit sample is stored low byte first.
      for (int i = 0; i < 22050; ++i) {
        auto v = static_cast<std::int16_t>(8000 * std::sin(i * (0.05 + 0.01 * s)));
        pcm->bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        pcm->bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
      }
      sounds.push_back(pcm);
    }
  }
  ~Assets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Four channels of eighth notes with chords at 150 beats per minute, plus
  // drums: a busy game tune.
  static void WriteMidi(const std::string& path) {
    std::vector<std::uint8_t> t;
    // ev writes its delta as a single byte, which is a valid MIDI variable-length time only below
    // 128; the deltas used here are 0, 8 and 40.
    auto ev = [&](int delta, std::initializer_list<int> bytes) {
      t.push_back(static_cast<std::uint8_t>(delta));
      for (int b : bytes) t.push_back(static_cast<std::uint8_t>(b));
    };
    ev(0, {0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80});
    // Program changes on channels 0 to 3; channel 9, used by 0x99 and 0x89 below, is the General
    // MIDI drum channel.
    ev(0, {0xC0, 0}), ev(0, {0xC1, 33}), ev(0, {0xC2, 48}), ev(0, {0xC3, 80});
    for (int step = 0; step < 200; ++step) {
      // The root steps through 48, 50, 52 and 54, holding each for eight steps, and repeats every
      // 32 steps.
      int root = 48 + (step / 8 % 4) * 2;
      ev(0, {0x90, root + 12 + step % 7, 90});
      ev(0, {0x91, root - 12, 100});
      ev(0, {0x92, root, 60}), ev(0, {0x92, root + 4, 60}), ev(0, {0x92, root + 7, 60});
      ev(0, {0x93, root + 24 + step % 5, 70});
      ev(0, {0x99, step % 2 ? 38 : 36, 100});
      // Notes are released 40 ticks after they start and the next step follows 8 ticks later, so
      // each step is 48 ticks: an eighth note at the 96 ticks per quarter set in the header.
      ev(40, {0x80, root + 12 + step % 7, 0});
      ev(0, {0x81, root - 12, 0});
      ev(0, {0x82, root, 0}), ev(0, {0x82, root + 4, 0}), ev(0, {0x82, root + 7, 0});
      ev(0, {0x83, root + 24 + step % 5, 0});
      ev(0, {0x89, step % 2 ? 38 : 36, 0});
      ev(8, {0xB0, 7, 100});
    }
    ev(0, {0xFF, 0x2F, 0x00});
    std::ofstream out(path, std::ios::binary);
    auto be = [&](std::uint32_t v, int n) {
      for (int i = n - 1; i >= 0; --i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Header chunk: length 6, format 0, one track and 96 ticks per quarter note, all written
    // big-endian by be.
    out.write("MThd", 4), be(6, 4), be(0, 2), be(1, 2), be(96, 2);
    out.write("MTrk", 4), be(static_cast<std::uint32_t>(t.size()), 4);
    out.write(reinterpret_cast<const char*>(t.data()), static_cast<std::streamsize>(t.size()));
  }
};

Assets& TheAssets() {
  static Assets assets;
  return assets;
}

enum Parts { kSounds = 1, kOgg = 2, kMidi = 4 };

void MixTenSeconds(benchmark::State& state) {
  // A bit set of Parts: 7 mixes all three parts, while 1, 2 and 4 each mix one part alone.
  const int parts = static_cast<int>(state.range(0));
  Assets& a = TheAssets();
  if ((parts & kOgg) && a.ogg.empty()) {
    state.SkipWithError("sox cannot write the Ogg file");
    return;
  }
  std::shared_ptr<MidiSink> synth = (parts & kMidi) ? CreateGmSynth() : nullptr;
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    // Building the mixer and its sources is kept out of the timing, so each timed pass mixes from
    // a newly built set of sources.
    state.PauseTiming();
    Mixer mixer;
    std::vector<int> voices;
    if (parts & kSounds)
      for (const auto& s : a.sounds) {
        voices.push_back(mixer.CreateBuffer(s));
        mixer.SetVolume(voices.back(), -600);
        mixer.Restart(voices.back(), true);
      }
    auto ogg = std::make_shared<OggPlayer>();
    if (parts & kOgg) {
      ogg->Open(a.ogg);
      // The largest int as the loop count keeps the stream from running out during the mix.
      ogg->SetLoopCount(0x7FFFFFFF);
      ogg->Play();
      mixer.AddSource(ogg);
    }
    std::unique_ptr<MidiStreamPlayer> midi;
    if (parts & kMidi) {
      midi = std::make_unique<MidiStreamPlayer>(a.midi, "bench", synth, mixer);
      midi->Restart(true);
    }
    state.ResumeTiming();
    // kSeconds * kMixRate samples in steps of kBlock: 10 s at 60 blocks a second makes 600 Render
    // calls.
    for (int done = 0; done < kSeconds * kMixRate; done += kBlock) {
      mixer.Render(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // CPU seconds per iteration over the 10 s each iteration plays.
  state.counters["cpu_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(MixTenSeconds)
    ->ArgName("parts")
    ->Arg(kSounds | kOgg | kMidi)
    ->Arg(kSounds)
    ->Arg(kOgg)
    ->Arg(kMidi)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const std::string what = std::to_string(kSeconds) + " s of sound (the goal for the full mix is 5%)";
  return bench::RunWithRatios(argc, argv, {},
                              {
                                  {"MixTenSeconds/parts:7", kSeconds, what},
                                  {"MixTenSeconds/parts:1", kSeconds, what},
                                  {"MixTenSeconds/parts:2", kSeconds, what},
                                  {"MixTenSeconds/parts:4", kSeconds, what},
                              });
}
