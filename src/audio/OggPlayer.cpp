#include "audio/OggPlayer.hpp"

#include "core/FileRead.hpp"
#include "core/Log.hpp"
#include "platform/OggDecoder.hpp"

namespace {
constexpr int kBlock = 4096;
}

OggPlayer::OggPlayer() = default;
OggPlayer::~OggPlayer() = default;

bool OggPlayer::Open(const std::string& path) {
  std::string why;
  // Streamed, so only its kind (a regular file of a size an Ogg file may
  // have) is checked before it is opened.
  auto dec = FileSizeAllowed(path, FileKind::Ogg) ? platform::OggDecoder::Open(path, why) : nullptr;
  std::lock_guard lock(mutex_);
  decoder_ = std::move(dec);
  playing_ = false;
  if (!decoder_) {
    LogReport("Ogg %s: %s", path.c_str(), why.c_str());
    return false;
  }
  step_ = static_cast<double>(decoder_->Rate()) / kMixRate;
  volume_ = 1.0f;
  loops_ = 0;
  block_.assign(2, 0.0f);
  blockFrames_ = 1;
  pos_ = 1;
  return true;
}

void OggPlayer::Close() {
  std::lock_guard lock(mutex_);
  decoder_.reset();
  playing_ = false;
}

void OggPlayer::Play() {
  std::lock_guard lock(mutex_);
  playing_ = decoder_ != nullptr;
}

void OggPlayer::Stop() {
  std::lock_guard lock(mutex_);
  playing_ = false;
}

void OggPlayer::SetVolume(float volume) {
  std::lock_guard lock(mutex_);
  volume_ = volume;
}

void OggPlayer::SetLoopCount(int count) {
  std::lock_guard lock(mutex_);
  loops_ = count;
}

bool OggPlayer::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

bool OggPlayer::Refill() {
  // Keep the last frame so that interpolation runs across the block boundary.
  float lastL = block_[2 * (blockFrames_ - 1)];
  float lastR = block_[2 * (blockFrames_ - 1) + 1];
  block_.resize(2 * (kBlock + 1));
  block_[0] = lastL;
  block_[1] = lastR;
  for (int attempt = 0; attempt < 2; ++attempt) {
    long got = decoder_->Read(block_.data() + 2, kBlock);
    if (got > 0) {
      pos_ -= blockFrames_ - 1;
      blockFrames_ = static_cast<int>(got) + 1;
      return true;
    }
    // End of the piece (or a damaged stream): start again while loops remain.
    if (got < 0 || loops_ <= 0 || !decoder_->Rewind()) return false;
    if (loops_ != 0x7FFFFFFF) --loops_;
  }
  return false;
}

void OggPlayer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  if (!playing_ || !decoder_) return;
  for (int i = 0; i < frames; ++i) {
    while (pos_ + 1 >= blockFrames_) {
      if (!Refill()) {
        playing_ = false;
        return;
      }
    }
    int f = static_cast<int>(pos_);
    float t = static_cast<float>(pos_ - f);
    const float* a = &block_[2 * f];
    out[2 * i] += (a[0] + (a[2] - a[0]) * t) * volume_;
    out[2 * i + 1] += (a[1] + (a[3] - a[1]) * t) * volume_;
    pos_ += step_;
  }
}
