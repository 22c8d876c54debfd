#include "platform/OggDecoder.hpp"

#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <cstdio>

#include "platform/Files.hpp"

namespace platform {

struct OggDecoder::Impl {
  OggVorbis_File file{};
  int channels = 0;
  int rate = 0;
  int section = 0;
};

namespace {
const char* VorbisError(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EVERSION: return "Vorbis version mismatch";
    case OV_EBADHEADER: return "invalid Vorbis header";
    case OV_EFAULT: return "decoder fault";
    default: return "cannot open";
  }
}
}  // namespace

std::unique_ptr<OggDecoder> OggDecoder::Open(const std::string& path, std::string& error) {
  auto impl = std::make_unique<Impl>();
  // Opened as every file is read: a regular file only, beneath the game
  // folder.
  ReadStatus status = ReadStatus::Failed;
  auto checked = ReadOnlyFile::Open(path, status);
  if (!checked) {
    error = ReadStatusText(status);
    return nullptr;
  }
  const int fd = checked->Release();
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    error = "cannot open";
    return nullptr;
  }
  int rc = ov_open(f, &impl->file, nullptr, 0);
  if (rc != 0) {
    std::fclose(f);  // a failed open leaves the file to its caller
    error = VorbisError(rc);
    return nullptr;
  }
  vorbis_info* info = ov_info(&impl->file, -1);
  if (!info || info->channels < 1 || info->rate < 1) {
    ov_clear(&impl->file);
    error = "no audio stream";
    return nullptr;
  }
  impl->channels = info->channels;
  impl->rate = static_cast<int>(info->rate);
  std::unique_ptr<OggDecoder> dec(new OggDecoder);
  dec->impl_ = std::move(impl);
  return dec;
}

OggDecoder::~OggDecoder() {
  if (impl_) ov_clear(&impl_->file);
}

int OggDecoder::Rate() const { return impl_->rate; }

long OggDecoder::Read(float* out, int frames) {
  for (;;) {
    float** pcm = nullptr;
    long got = ov_read_float(&impl_->file, &pcm, frames, &impl_->section);
    if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
    if (got < 0) return -1;
    // A chained stream may change its layout between sections.
    vorbis_info* info = ov_info(&impl_->file, -1);
    int ch = info ? info->channels : impl_->channels;
    for (long i = 0; i < got; ++i) {
      out[2 * i] = pcm[0][i];
      out[2 * i + 1] = ch > 1 ? pcm[1][i] : pcm[0][i];
    }
    return got;
  }
}

bool OggDecoder::Rewind() { return ov_raw_seek(&impl_->file, 0) == 0; }

}  // namespace platform
