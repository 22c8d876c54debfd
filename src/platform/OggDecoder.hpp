#pragma once
// An Ogg Vorbis file decoded a little at a time (libvorbisfile): music is
// streamed from the file, never decoded whole.
#include <memory>
#include <string>

namespace platform {

class OggDecoder {
 public:
  // Opens a file on disk; null with the library's reason when it is not a
  // readable Ogg Vorbis stream.
  static std::unique_ptr<OggDecoder> Open(const std::string& path, std::string& error);
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  int Rate() const;
  // Reads at most `frames` stereo frames (mono is doubled, channels beyond two
  // are dropped) as interleaved floats. 0 at the end of the stream, -1 on a
  // damaged stream.
  long Read(float* out, int frames);
  bool Rewind();

 private:
  OggDecoder() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
