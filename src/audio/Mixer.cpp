/*
 * Keeps sound buffers as voices indexed by handle and mixes them into a stereo float block,
 * resampled by linear interpolation and scaled by each voice's gain. Streamed sources are added
 * afterwards, outside the lock. Handles are 1-based indices into voices_; released slots are
 * nulled, and their handles are reused before the vector grows. Every public call takes mutex_,
 * which Render also holds while it mixes the voices.
 */
#include "audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

float PcmData::Sample(int frame, int c) const {
  int ch = channels > 1 ? c : 0;
  // 8-bit samples are unsigned with 128 as silence: byte 0 maps to -1 and byte 255 to about 0.99.
  if (bits == 8) return (static_cast<int>(bytes[static_cast<size_t>(frame) * channels + ch]) - 128) / 128.0f;
  size_t at = (static_cast<size_t>(frame) * channels + ch) * 2;
  // 16-bit little-endian: bytes 0x00 0x80 give -32768, which is -1.0.
  auto v = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
  return v / 32768.0f;
}

float GainFromHundredthsDb(int volume) {
  if (volume <= -10000) return 0.0f;
  if (volume >= 0) return 1.0f;
  // Gain is 10^(v/2000): -600 gives about 0.50, and -2000 gives 0.1.
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

Mixer::Voice* Mixer::Find(int handle) {
  // Handle h maps to voices_[h-1]; handle 0, out-of-range handles and released slots all yield
  // null.
  if (handle < 1 || handle > static_cast<int>(voices_.size())) return nullptr;
  return voices_[handle - 1].get();
}

const Mixer::Voice* Mixer::Find(int handle) const { return const_cast<Mixer*>(this)->Find(handle); }

int Mixer::CreateBuffer(std::shared_ptr<const PcmData> data) {
  std::lock_guard lock(mutex_);
  auto v = std::make_unique<Voice>();
  v->data = std::move(data);
  if (!freeHandles_.empty()) {
    int h = freeHandles_.back();
    freeHandles_.pop_back();
    voices_[h - 1] = std::move(v);
    return h;
  }
  voices_.push_back(std::move(v));
  return static_cast<int>(voices_.size());
}

void Mixer::ReleaseBuffer(int handle) {
  std::lock_guard lock(mutex_);
  if (!Find(handle)) return;
  voices_[handle - 1].reset();
  freeHandles_.push_back(handle);
}

void Mixer::Restart(int handle, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(handle)) {
    v->pos = 0;
    v->loop = loop;
    // Empty data leaves the voice stopped, so MixVoice never indexes a buffer that has no frames.
    v->playing = v->data && v->data->Frames() > 0;
  }
}

void Mixer::Stop(int handle) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(handle)) v->playing = false;
}

bool Mixer::IsPlaying(int handle) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(handle);
  return v && v->playing;
}

double Mixer::Position(int handle) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(handle);
  return v ? v->pos : 0;
}

void Mixer::SetVolume(int handle, int volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(handle)) {
    // Volumes outside -10000..0 are clamped, and Volume reports the clamped value.
    v->volume = std::clamp(volume, -10000, 0);
    v->gain = GainFromHundredthsDb(v->volume);
  }
}

int Mixer::Volume(int handle) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(handle);
  return v ? v->volume : 0;
}

int Mixer::BufferCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v != nullptr; }));
}

void Mixer::AddSource(std::shared_ptr<MixSource> source) {
  std::lock_guard lock(mutex_);
  sources_.push_back(std::move(source));
}

void Mixer::RemoveSource(const MixSource* source) {
  std::lock_guard lock(mutex_);
  std::erase_if(sources_, [&](const auto& s) { return s.get() == source; });
}

// Linear interpolation between neighbouring frames; the step is the buffer's
// rate over the mixing rate.
void Mixer::MixVoice(Voice& v, float* out, int frames) {
  const PcmData& d = *v.data;
  const int n = d.Frames();
  // A 22050 Hz buffer has a step of 0.5, so each source frame spans two output frames.
  const double step = static_cast<double>(d.rate) / kMixRate;
  const float g = v.gain;
  for (int i = 0; i < frames; ++i) {
    // Past the end, a one-shot voice stops and rewinds. A looping voice wraps by fmod, which also
    // copes with a step longer than the whole buffer.
    if (v.pos >= n) {
      if (!v.loop) {
        v.playing = false;
        v.pos = 0;
        return;
      }
      v.pos = std::fmod(v.pos, static_cast<double>(n));
    }
    int f0 = static_cast<int>(v.pos);
    float t = static_cast<float>(v.pos - f0);
    // The last frame interpolates towards frame 0 when looping, otherwise towards itself.
    int f1 = f0 + 1 < n ? f0 + 1 : (v.loop ? 0 : f0);
    float l = d.Sample(f0, 0) + (d.Sample(f1, 0) - d.Sample(f0, 0)) * t;
    float r = d.Sample(f0, 1) + (d.Sample(f1, 1) - d.Sample(f0, 1)) * t;
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    v.pos += step;
  }
}

void Mixer::Render(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  // Kept per thread so that the audio thread does not allocate once warm.
  thread_local std::vector<std::shared_ptr<MixSource>> sources;
  {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
      if (v && v->playing) MixVoice(*v, out, frames);
    // Sources are copied so their Mix, which takes its own locks and may call back into players,
    // runs after mutex_ is released. The shared_ptr copies keep a source alive if RemoveSource
    // runs meanwhile.
    sources = sources_;
  }
  for (auto& s : sources) s->Mix(out, frames);
  // Clearing drops the references but keeps the vector's capacity for the next block.
  sources.clear();
}
