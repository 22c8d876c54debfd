#pragma once
// A video file written through FFmpeg's libraries: frames of 0x00RRGGBB
// pixels at a fixed rate and interleaved 16-bit sound. The container and the
// codecs follow the file's extension: ".mp4" H.264 and AAC, ".webm" VP9 and
// Opus, ".mkv" FFV1 and 16-bit PCM (lossless, picture and sound).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct VideoSettings {
  std::string path;
  int width = 0, height = 0;
  int fps = 60;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::pair<std::string, std::string>> metadata;  // UTF-8 tags of the file
};

class VideoEncoder {
 public:
  // Null with a reason when the extension names no known form, an encoder is
  // missing or the file cannot be made.
  static std::unique_ptr<VideoEncoder> Open(const VideoSettings& settings, std::string& error);
  virtual ~VideoEncoder() = default;
  // One frame of width x height pixels.
  virtual bool AddFrame(const std::uint32_t* pixels, std::string& error) = 0;
  // Sample frames (one sample per channel each), interleaved.
  virtual bool AddSound(const std::int16_t* samples, std::size_t frames, std::string& error) = 0;
  // Flushes the encoders and closes the file.
  virtual bool Finish(std::string& error) = 0;
};

}  // namespace platform
