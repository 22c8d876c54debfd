// --export-video: a replay of a default-game stage played once into a
// lossless video, read back with ffmpeg: its frames are the program's own
// screenshots of the same frames, its sound the program's own mix.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "support/Screenshot.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// Plays a stage of the default game with a script and saves the attempt with
// F1: the replay file.
fs::path RecordDefaultReplay(const fs::path& game) {
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "walk.input", "1-150 right -\n151-160 right 0\n161-199 - -\n200 press f1\n202 release f1\n");
  auto r = testsupport::RunTarvik({"--game-dir", game.string(), "--headless", "--no-wait", "--frames", "205", "--input",
                                   (game / "walk.input").string(), (game / "data" / "stg4" / "Default.stg4_000").string()});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  for (const auto& e : fs::directory_iterator(game / "user_data" / "rpl4")) return e.path();
  ADD_FAILURE() << "no replay was saved: " << r.out;
  return {};
}

TEST(VideoExport, LosslessVideoHoldsTheScreenshotsAndTheMixOfOnePass) {
  const std::string ffmpeg = testsupport::ProgramOnPath("ffmpeg"), ffprobe = testsupport::ProgramOnPath("ffprobe");
  if (ffmpeg.empty() || ffprobe.empty()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup.sh installs it)";
  testsupport::TempDir dir;
  const fs::path game = dir / "game";
  const fs::path replay = RecordDefaultReplay(game);
  ASSERT_FALSE(replay.empty());
  const int shots[] = {1, 60, 155, 190};
  std::vector<std::string> args = {"--game-dir", game.string(), "--export-video", (dir / "out.mkv").string(),
                                   "--audio-out", (dir / "mix.wav").string()};
  for (int n : shots) args.insert(args.end(), {"--screenshot", std::to_string(n) + ":" + (dir / (std::to_string(n) + ".png")).string()});
  args.push_back(replay.string());
  auto r = testsupport::RunTarvik(args, 300);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("exported .*: (\\d+) frames"))) << r.out;
  const int frames = std::stoi(m[1]);
  // One pass: the 199 frames the attempt had played when F1 saved it at frame 200.
  EXPECT_EQ(frames, 199);

  auto probe = testsupport::RunProgram(ffprobe, {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                                 "stream=nb_read_frames:format=duration", "-of", "default=nw=1:nk=1",
                                                 (dir / "out.mkv").string()});
  ASSERT_EQ(probe.exitCode, 0) << probe.out;
  EXPECT_EQ(probe.out.substr(0, probe.out.find('\n')), std::to_string(frames)) << probe.out;
  EXPECT_NEAR(std::stod(probe.out.substr(probe.out.find('\n') + 1)), frames / 60.0, 0.02) << probe.out;
  // The tags: the stage and the date the replay's name holds.
  auto tags = testsupport::RunProgram(ffprobe, {"-v", "error", "-show_entries", "format_tags=title,date", "-of",
                                                "default=nw=1", (dir / "out.mkv").string()});
  EXPECT_NE(tags.out.find("TAG:title=Default\n"), std::string::npos) << tags.out;
  EXPECT_TRUE(std::regex_search(tags.out, std::regex("TAG:(date|DATE)=\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"))) << tags.out;

  auto decode = testsupport::RunProgram(ffmpeg, {"-v", "error", "-i", (dir / "out.mkv").string(), "-f", "rawvideo",
                                                 "-pix_fmt", "bgr0", (dir / "video.raw").string(), "-f", "s16le",
                                                 (dir / "sound.raw").string()});
  ASSERT_EQ(decode.exitCode, 0) << decode.out;
  const std::string video = testsupport::ReadFile(dir / "video.raw");
  constexpr std::size_t kFrameBytes = 640 * 480 * 4;
  ASSERT_EQ(video.size(), kFrameBytes * frames);
  for (int n : shots) {
    SCOPED_TRACE("frame " + std::to_string(n));
    std::vector<std::uint32_t> got(640 * 480);
    std::memcpy(got.data(), video.data() + kFrameBytes * (n - 1), kFrameBytes);
    for (auto& p : got) p &= 0xFFFFFF;
    EXPECT_TRUE(got == testsupport::ReadScreenshot(dir / (std::to_string(n) + ".png")));
  }
  // PCM in the file: the samples of the program's own mix, frame for frame.
  const std::string sound = testsupport::ReadFile(dir / "sound.raw");
  const std::string wav = testsupport::ReadFile(dir / "mix.wav");
  const std::size_t data = wav.find("data") + 8;
  ASSERT_EQ(sound.size(), std::size_t{735} * 4 * frames);
  ASSERT_GE(wav.size() - data, sound.size());
  EXPECT_TRUE(std::memcmp(sound.data(), wav.data() + data, sound.size()) == 0);
}

}  // namespace
