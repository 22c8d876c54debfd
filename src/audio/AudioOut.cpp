/*
 * Sends the program's mixer output to one of two places. With no file path set, a sound device
 * pulls float mixes on its own callback and gets them converted to 16-bit stereo. With a path,
 * FrameDone pushes exactly one game frame of mix per call into a wave file, and also into a frame
 * sink if one is set. WavWriter writes a fixed 44-byte header on Open, appends frames while
 * counting bytes, and on Close patches both size fields before committing the pending file.
 */
#include "audio/AudioOut.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Log.hpp"
#include "platform/AudioDevice.hpp"

namespace {
// Sample frames in one game frame at 60 frames per second.
constexpr int kFrameSamples = kMixRate / 60;  // 735: one frame of the game

// v as `bytes` little-endian bytes at out.
void PutLe(unsigned char* out, std::uint32_t v, int bytes) {
  // Least significant byte first: v = 0x1234 with bytes = 2 gives 0x34, 0x12.
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

void ConvertToInt16(const float* in, std::int16_t* out, int samples) {
  for (int i = 0; i < samples; ++i) {
    // Clamping before scaling keeps 1.5 at 32767 instead of overflowing int16. -1.0 maps to
    // -32767, so -32768 never appears.
    float v = std::clamp(in[i], -1.0f, 1.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
}

bool WavWriter::Open(const std::string& path, std::string& error) {
  file_ = platform::PendingFile::Create(path, error);
  if (!file_) return false;
  dataBytes_ = 0;
  // The header with empty sizes; Close fills them in.
  unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  // RIFF size is 36 plus the data bytes, so 36 with no samples yet.
  PutLe(header + 4, 36, 4);
  PutLe(header + 16, 16, 4);
  PutLe(header + 20, 1, 2);  // PCM
  PutLe(header + 22, 2, 2);  // stereo
  PutLe(header + 24, kMixRate, 4);
  // Byte rate and block align assume 4 bytes per stereo 16-bit frame.
  PutLe(header + 28, kMixRate * 4, 4);
  PutLe(header + 32, 4, 2);
  PutLe(header + 34, 16, 2);
  std::memcpy(header + 36, "data", 4);
  return file_->Write(header, sizeof header);
}

void WavWriter::Write(const std::int16_t* frames, int count) {
  // count is in sample frames of two int16 each, i.e. 4 bytes per frame.
  file_->Write(frames, static_cast<std::size_t>(count) * 4);
  dataBytes_ += static_cast<std::uint64_t>(count) * 4;
}

bool WavWriter::Close(std::string& error) {
  // Without an open file, Close succeeds and writes nothing; after the reset below, a second Close
  // does the same.
  if (!file_) return true;
  // Capped so data + 36 still fits in 32 bits: 5 GB of samples is recorded as 0xFFFFFFDB data
  // bytes.
  auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes_, 0xFFFFFFFFull - 36));
  unsigned char size[4];
  PutLe(size, data + 36, 4);
  file_->WriteAt(4, size, 4);
  PutLe(size, data, 4);
  file_->WriteAt(40, size, 4);
  const bool ok = file_->Commit(error);
  file_.reset();
  return ok;
}

AudioOut::AudioOut() = default;
AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open(std::string& error) {
  // A file path wins; the device is then never opened.
  if (!filePath_.empty()) {
    return file_.Open(filePath_, error);
  }
  device_ = platform::AudioDevice::Open(
      kMixRate,
      [this](std::int16_t* out, int frames) {
        // Reused across callbacks on the calling thread, grown to frames × 2 floats for stereo.
        thread_local std::vector<float> mix;
        mix.resize(static_cast<size_t>(frames) * 2);
        mixer_.Render(mix.data(), frames);
        ConvertToInt16(mix.data(), out, frames * 2);
      },
      [](const std::string& what) {
        // A failing device logs and asks the program to close.
        LogReport("sound output ended by an exception: %s", what.c_str());
        RequestClose();
      },
      error);
  return device_ != nullptr;
}

void AudioOut::Close() {
  device_.reset();
  std::string error;
  // A failed commit is only logged.
  if (!file_.Close(error)) LogReport("the mix is not saved: %s", error.c_str());
}

void AudioOut::FrameDone() {
  // With only a device, nothing is rendered here; the device callback pulls the mix itself.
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
