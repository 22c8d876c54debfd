// Video files written through FFmpeg: the lossless form gives back every
// pixel and every sample; the other forms carry the codecs their extension
// names. Files are read back with the ffmpeg and ffprobe commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/VideoEncoder.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// Encodes a short synthetic clip through platform::VideoEncoder, then inspects the result with the
// external tools. Encode opens an encoder from VideoSettings, adds one picture and one frame's
// worth of stereo sound per frame, and then calls Finish; each step reports failure through the
// error string. Picture and Sound depend only on the frame number, so the checks rebuild the
// expected data. kPerFrame is 44100 / 60 = 735 sample pairs per frame.
constexpr int kW = 64, kH = 48, kFrames = 30, kRate = 44100, kPerFrame = kRate / 60;

using testsupport::ProgramOnPath;

bool HaveFfmpeg() { return !ProgramOnPath("ffmpeg").empty() && !ProgramOnPath("ffprobe").empty(); }

// Frame f: every pixel a different colour, changing from frame to frame.
std::vector<std::uint32_t> Picture(int f) {
  std::vector<std::uint32_t> p(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      p[y * kW + x] = static_cast<std::uint32_t>(((x * 4 + f) & 0xFF) << 16 | ((y * 5 + 3 * f) & 0xFF) << 8 |
                                                 ((x * y + 7 * f) & 0xFF));
  return p;
}

std::vector<std::int16_t> Sound(int f) {
  std::vector<std::int16_t> s(kPerFrame * 2);
  for (int i = 0; i < kPerFrame; ++i) {
    // Left is (f*735 + i) * 37 mod 20000, moved into -10000..9999, and right is minus half of it,
    // so the two channels differ.
    s[2 * i] = static_cast<std::int16_t>((f * kPerFrame + i) * 37 % 20000 - 10000);
    s[2 * i + 1] = static_cast<std::int16_t>(-s[2 * i] / 2);
  }
  return s;
}

void Encode(const fs::path& out, int frames) {
  platform::VideoSettings settings;
  settings.path = out.string();
  settings.width = kW;
  settings.height = kH;
  settings.sampleRate = kRate;
  settings.metadata = {{"title", "Stage 1"}, {"date", "2026-12-14"}};
  std::string error;
  auto encoder = platform::VideoEncoder::Open(settings, error);
  ASSERT_TRUE(encoder) << error;
  for (int f = 0; f < frames; ++f) {
    auto p = Picture(f);
    auto s = Sound(f);
    ASSERT_TRUE(encoder->AddFrame(p.data(), error)) << error;
    // The count is in sample pairs, not int16 values; s holds twice as many values.
    ASSERT_TRUE(encoder->AddSound(s.data(), kPerFrame, error)) << error;
  }
  ASSERT_TRUE(encoder->Finish(error)) << error;
}

std::string Probe(const fs::path& file, const std::string& entries, const std::string& stream = {},
                  bool countFrames = false) {
  std::vector<std::string> args = {"-v", "error"};
  if (countFrames) args.push_back("-count_frames");
  if (!stream.empty()) args.insert(args.end(), {"-select_streams", stream});
  // nw=1:nk=1 drops section wrappers and key names, so only bare values are printed.
  args.insert(args.end(), {"-show_entries", entries, "-of", "default=nw=1:nk=1", file.string()});
  auto r = testsupport::RunProgram(ProgramOnPath("ffprobe"), args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r.out;
}

TEST(VideoEncoder, LosslessFileGivesBackEveryPixelAndSample) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup.sh installs it)";
  testsupport::TempDir dir;
  const fs::path video = dir / "out.mkv";
  Encode(video, kFrames);
  auto r = testsupport::RunProgram(ProgramOnPath("ffmpeg"), {"-v", "error", "-i", video.string(), "-f", "rawvideo", "-pix_fmt",
                                              "bgr0", (dir / "pixels.raw").string(), "-f", "s16le", "-ac", "2",
                                              (dir / "sound.raw").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string pixels = testsupport::ReadFile(dir / "pixels.raw");
  // 30 frames of 64 by 48 pixels at 4 bytes each give 368640 bytes.
  ASSERT_EQ(pixels.size(), std::size_t{kFrames} * kW * kH * 4);
  for (int f = 0; f < kFrames; ++f) {
    auto p = Picture(f);
    std::vector<std::uint32_t> got(p.size());
    // Frame f starts 4 * 64 * 48 * f bytes into the dump.
    std::memcpy(got.data(), pixels.data() + std::size_t{4} * kW * kH * f, got.size() * 4);
    // bgr0 leaves the fourth byte as it pleases.
    for (auto& v : got) v &= 0xFFFFFF;
    EXPECT_EQ(got, p) << "frame " << f;
  }
  const std::string sound = testsupport::ReadFile(dir / "sound.raw");
  // Stereo 16-bit sound is 4 bytes per sample pair, so 30 * 735 * 4 = 88200 bytes.
  ASSERT_EQ(sound.size(), std::size_t{kFrames} * kPerFrame * 4);
  for (int f = 0; f < kFrames; ++f) {
    auto s = Sound(f);
    EXPECT_EQ(std::memcmp(sound.data() + std::size_t{kPerFrame} * 4 * f, s.data(), s.size() * 2), 0) << "frame " << f;
  }
  // The stream rate must read 60/1, matching the 60 frames per second that the 735-sample split
  // assumes.
  EXPECT_EQ(Probe(video, "stream=r_frame_rate", "v:0"), "60/1");
  EXPECT_EQ(Probe(video, "format_tags=title"), "Stage 1");
}

TEST(VideoEncoder, TheExtensionChoosesTheCodecs) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup.sh installs it)";
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    const char* video;
    const char* audio;
  };
  for (Case c : {Case{"out.mkv", "ffv1", "pcm_s16le"}, Case{"out.mp4", "h264", "aac"}, Case{"out.webm", "vp9", "opus"}}) {
    SCOPED_TRACE(c.name);
    Encode(dir / c.name, 12);
    EXPECT_EQ(Probe(dir / c.name, "stream=codec_name", "v:0"), c.video);
    EXPECT_EQ(Probe(dir / c.name, "stream=codec_name", "a:0"), c.audio);
    // -count_frames makes ffprobe decode the stream so nb_read_frames is filled; all 12 added
    // frames must be present.
    EXPECT_EQ(Probe(dir / c.name, "stream=nb_read_frames", "v:0", true), "12");
  }
  std::string error;
  platform::VideoSettings settings;
  settings.path = (dir / "out.avi").string();
  settings.width = kW;
  settings.height = kH;
  // An extension outside the three above fails Open, and the error text mentions .mkv.
  EXPECT_FALSE(platform::VideoEncoder::Open(settings, error));
  EXPECT_NE(error.find(".mkv"), std::string::npos) << error;
}

}  // namespace
