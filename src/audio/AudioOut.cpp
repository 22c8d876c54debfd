#include "audio/AudioOut.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.hpp"
#include "platform/AudioDevice.hpp"

namespace {
constexpr int kFrameSamples = kMixRate / 60;  // 735: one frame of the game

void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

void ConvertToInt16(const float* in, std::int16_t* out, int samples) {
  for (int i = 0; i < samples; ++i) {
    float v = std::clamp(in[i], -1.0f, 1.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
}

bool WavWriter::Open(const std::string& path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  dataBytes_ = 0;
  out_.write("RIFF", 4);
  PutLe(out_, 36, 4);
  out_.write("WAVEfmt ", 8);
  PutLe(out_, 16, 4);
  PutLe(out_, 1, 2);
  PutLe(out_, 2, 2);
  PutLe(out_, kMixRate, 4);
  PutLe(out_, kMixRate * 4, 4);
  PutLe(out_, 4, 2);
  PutLe(out_, 16, 2);
  out_.write("data", 4);
  PutLe(out_, 0, 4);
  return static_cast<bool>(out_);
}

void WavWriter::Write(const std::int16_t* frames, int count) {
  out_.write(reinterpret_cast<const char*>(frames), static_cast<std::streamsize>(count) * 4);
  dataBytes_ += static_cast<std::uint64_t>(count) * 4;
}

bool WavWriter::Close() {
  if (!out_.is_open()) return true;
  auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes_, 0xFFFFFFFFull - 36));
  out_.seekp(4);
  PutLe(out_, data + 36, 4);
  out_.seekp(40);
  PutLe(out_, data, 4);
  bool ok = static_cast<bool>(out_);
  out_.close();
  return ok;
}

AudioOut::AudioOut() = default;
AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open(std::string& error) {
  if (!filePath_.empty()) {
    if (file_.Open(filePath_)) return true;
    error = "cannot write " + filePath_;
    return false;
  }
  device_ = platform::AudioDevice::Open(
      kMixRate,
      [this](std::int16_t* out, int frames) {
        thread_local std::vector<float> mix;
        mix.resize(static_cast<size_t>(frames) * 2);
        mixer_.Render(mix.data(), frames);
        ConvertToInt16(mix.data(), out, frames * 2);
      },
      [](const std::string& what) {
        LogReport("sound output ended by an exception: %s", what.c_str());
        RequestClose();
      },
      error);
  return device_ != nullptr;
}

void AudioOut::Close() {
  device_.reset();
  file_.Close();
}

void AudioOut::FrameDone() {
  if (!file_.IsOpen() && !frameSink_) return;
  float mix[kFrameSamples * 2];
  std::int16_t pcm[kFrameSamples * 2];
  mixer_.Render(mix, kFrameSamples);
  ConvertToInt16(mix, pcm, kFrameSamples * 2);
  if (file_.IsOpen()) file_.Write(pcm, kFrameSamples);
  if (frameSink_) frameSink_(pcm, kFrameSamples);
}

AudioOut& Audio() {
  static AudioOut out;
  return out;
}
