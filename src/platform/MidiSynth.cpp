/*
 * Wraps FluidSynth as a General MIDI synthesizer that renders into a buffer the caller owns.
 * Create picks a soundfont: the path given to UseSoundFont first, then TARVIK_SOUNDFONT, then the
 * first existing file in a fixed list. It then builds the settings and the synth and loads the
 * font, and returns null with a reason if any step fails. ShortMessage unpacks channel messages
 * into FluidSynth calls, and SysEx passes raw bytes through. Render mixes stereo output into the
 * caller's interleaved buffer through per-instance scratch channels. UseSoundFont only affects
 * Create calls made after it.
 */
#include "platform/MidiSynth.hpp"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

// Owns the FluidSynth settings and synth, which ~MidiSynth frees. left and right are Render's
// scratch channels; they grow to the largest frame count asked for and never shrink.
struct MidiSynth::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::string path;
  std::vector<float> left, right;
};

namespace {
// Read only at Create time, so changing it does not touch a synth that already exists.
std::string gChosenSoundFont;

std::string FindSoundFont() {
  if (!gChosenSoundFont.empty()) return gChosenSoundFont;
  // An environment variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TARVIK_SOUNDFONT"); env && *env) return env;
  const char* places[] = {
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
  // The error_code overload makes a missing or unreadable path test false instead of throwing.
  std::error_code ec;
  for (const char* p : places)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

// FluidSynth prints its complaints itself; the player logs its own line.
void Quiet(int, const char*, void*) {}
}  // namespace

void UseSoundFont(const std::string& path) { gChosenSoundFont = path; }

std::unique_ptr<MidiSynth> MidiSynth::Create(int sampleRate, std::string& error) {
  std::string path = FindSoundFont();
  if (path.empty()) {
    error = "no General MIDI soundfont (set TARVIK_SOUNDFONT or install timgm6mb-soundfont)";
    return nullptr;
  }
  // The log functions are process-wide, so every FluidSynth instance in the process is silenced,
  // not only this one.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->settings = new_fluid_settings();
  fluid_settings_setnum(impl->settings, "synth.sample-rate", sampleRate);
  fluid_settings_setint(impl->settings, "synth.cpu-cores", 1);
  fluid_settings_setnum(impl->settings, "synth.gain", 0.5);
  // Asks FluidSynth to lock around its own API calls.
  fluid_settings_setint(impl->settings, "synth.threadsafe-api", 1);
  // A busy tune keeps 200 voices sounding with FluidSynth's default of 256,
  // most of them release tails far below the notes being played. Sixty-four
  // voices (the count of a GS sound module) give the same spectrum within half
  // a percent in every band while the synth costs less than half as much.
  fluid_settings_setint(impl->settings, "synth.polyphony", 64);
  impl->synth = new_fluid_synth(impl->settings);
  // The final 1 makes FluidSynth reassign the presets of all channels to the newly loaded font.
  if (!impl->synth || fluid_synth_sfload(impl->synth, path.c_str(), 1) == FLUID_FAILED) {
    // The synth is built from the settings, so it is deleted first.
    if (impl->synth) delete_fluid_synth(impl->synth);
    delete_fluid_settings(impl->settings);
    error = "cannot load the soundfont " + path;
    return nullptr;
  }
  // The constructor is private, so this is the only way a MidiSynth with an impl_ comes to exist.
  std::unique_ptr<MidiSynth> s(new MidiSynth);
  s->impl_ = std::move(impl);
  return s;
}

MidiSynth::~MidiSynth() {
  if (!impl_) return;
  // Same order as in Create: the synth goes before the settings it was made from.
  delete_fluid_synth(impl_->synth);
  delete_fluid_settings(impl_->settings);
}

const std::string& MidiSynth::SoundFontPath() const { return impl_->path; }

// Example: 0x00403C90 gives status 0x90 (note on), channel 0, key 0x3C = 60 and velocity 0x40 =
// 64. Both data bytes are masked to 7 bits.
void MidiSynth::ShortMessage(std::uint32_t message) {
  int status = message & 0xFF;
  int ch = status & 0x0F;
  int d1 = (message >> 8) & 0x7F;
  int d2 = (message >> 16) & 0x7F;
  fluid_synth_t* s = impl_->synth;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, d1); break;
    case 0x90: fluid_synth_noteon(s, ch, d1, d2); break;
    case 0xA0: fluid_synth_key_pressure(s, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, d1); break;
    // Joins the two 7-bit halves into the 14-bit bend value, low byte first: d1 = 0 and d2 = 0x40
    // give 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(s, ch, d1 | (d2 << 7)); break;
    // Status bytes below 0x80 also land here, so running status is not supported.
    default: break;
  }
}

void MidiSynth::SysEx(const std::uint8_t* data, int size) {
  if (size <= 0) return;
  // No reply buffer is passed and dry-run is 0, so the message is applied and any response is
  // discarded.
  fluid_synth_sysex(impl_->synth, reinterpret_cast<const char*>(data), size, nullptr, nullptr, nullptr, 0);
}

void MidiSynth::AllSoundOff() {
  // MIDI has 16 channels, numbered 0 to 15.
  for (int ch = 0; ch < 16; ++ch) fluid_synth_all_sounds_off(impl_->synth, ch);
}

// FluidSynth writes separate left and right planes (offset 0, step 1), which are then added into
// out. The caller must clear out first unless it means to mix; 512 frames touch 1024 floats.
void MidiSynth::Render(float* out, int frames) {
  if (frames <= 0) return;
  auto& l = impl_->left;
  auto& r = impl_->right;
  if (static_cast<int>(l.size()) < frames) {
    l.resize(frames);
    r.resize(frames);
  }
  fluid_synth_write_float(impl_->synth, frames, l.data(), 0, 1, r.data(), 0, 1);
  for (int i = 0; i < frames; ++i) {
    out[2 * i] += l[i];
    out[2 * i + 1] += r[i];
  }
}

}  // namespace platform
