// The real program, headless, mixing into a wave file: a system sound, an Ogg
// piece and a looping MIDI piece come out where they should, measured with sox.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>

#include "AudioFixtures.hpp"

using namespace audiotest;
using testsupport::RunProgram;
using testsupport::RunTarvik;

namespace {
const char* kSox = "/usr/bin/sox";

// "stat" of a stretch of the file's left channel (sox's rough frequency is
// only right for one channel): RMS amplitude and rough frequency.
struct Stat {
  double rms = -1;
  double freq = -1;
};
Stat Measure(const std::filesystem::path& wav, double start, double length) {
  auto r = RunProgram(kSox, {wav.string(), "-n", "trim", std::to_string(start), std::to_string(length), "remix", "1", "stat"});
  Stat s;
  std::smatch m;
  if (std::regex_search(r.out, m, std::regex(R"(RMS\s+amplitude:\s+([0-9.]+))"))) s.rms = std::stod(m[1]);
  if (std::regex_search(r.out, m, std::regex(R"(Rough\s+frequency:\s+([0-9]+))"))) s.freq = std::stod(m[1]);
  return s;
}

// The built default game plus bgm/Option.ogg (a 1 s tone of 440 Hz) and
// bgm/Stage.mid (one wood-block stroke per half-second beat).
std::filesystem::path MakeGame(const testsupport::TempDir& dir) {
  auto game = dir.path() / "game";
  std::string built = testsupport::EnvPath("TARVIK_DEFAULT_GAME");
  if (built.empty()) return {};
  std::filesystem::copy(built, game, std::filesystem::copy_options::recursive);
  RunProgram(kSox, {"-n", (game / "bgm/Option.ogg").string(), "synth", "1", "sine", "440", "vol", "0.5"});
  testsupport::WriteFile(game / "bgm/Stage.mid",
                         MidiFile(0, 96, {Bytes({0x00, 0x99, 76, 120, 0x0C, 0x89, 76, 0, 0x54, 0xFF, 0x2F, 0x00})}, false));
  return game;
}
}  // namespace

TEST(AudioRun, SoundOggAndLoopingMidiLandWhereExpected) {
  if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
  testsupport::TempDir dir;
  auto game = MakeGame(dir);
  ASSERT_FALSE(game.empty());
  ASSERT_TRUE(std::filesystem::exists(game / "bgm/Option.ogg"));
  auto run = [&](const std::string& name) {
    auto wav = dir.path() / name;
    // Frame 10: the decide sound. Frame 60: options music (Ogg). Frame 180:
    // stage music 1 (MIDI). Frame N mixes the 1/60 s from (N - 1) / 60 on.
    auto r = RunTarvik({"--game-dir", game.string(), "--headless", "--no-wait", "--frames", "420", "--audio-out",
                        wav.string(), "--send-at", "10:1029:1", "--send-at", "60:1030:3", "--send-at", "180:1030:4:1"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return wav;
  };
  auto wav = run("a.wav");
  auto whole = Measure(wav, 0, 10);
  ASSERT_GE(whole.rms, 0) << "sox could not read " << wav;
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 420u * 735u * 4u);

  EXPECT_EQ(Measure(wav, 0, 0.149).rms, 0);  // nothing before frame 10
  EXPECT_GT(Measure(wav, 0.16, 0.08).rms, 0.02);  // the decide sound
  EXPECT_EQ(Measure(wav, 0.5, 0.45).rms, 0);  // it has ended; no music yet
  for (double at : {1.1, 2.3}) {  // the Ogg tone, and again after it looped at 1.98 s
    Stat ogg = Measure(wav, at, 0.5);
    EXPECT_NEAR(ogg.rms, 0.5 / std::sqrt(2.0), 0.03) << at;
    EXPECT_NEAR(ogg.freq, 440, 15) << at;
  }
  // The MIDI piece lasts one beat and loops: a stroke every half second from
  // 2.9833 s, and near silence between (the Ogg tone has stopped).
  const double start = 179.0 / 60;
  for (int beat : {0, 1, 3, 6}) {
    double stroke = Measure(wav, start + 0.5 * beat, 0.05).rms;
    double gap = Measure(wav, start + 0.5 * beat + 0.3, 0.15).rms;
    EXPECT_GT(stroke, 0.01) << "beat " << beat;
    EXPECT_LT(gap, stroke / 4) << "beat " << beat;
  }
  // The same run again gives the same file.
  EXPECT_EQ(testsupport::ReadFile(run("b.wav")), testsupport::ReadFile(wav));
}

// The system sound slots take their files from the project's settings: a
// project that renames the decide sound plays its own file, and the name the
// program used to build in is not looked for.
TEST(AudioRun, SystemSoundsTakeTheNamesOfTheProjectSettings) {
  if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  auto game = MakeGame(dir);
  ASSERT_FALSE(game.empty());
  fs::rename(game / "wave/Decide.wav", game / "wave/Pick.wav");
  const std::string tool = testsupport::EnvPath("TARVIK_DATA_BIN");
  int edited = 0;
  for (const char* folder : {"default", "data"}) {
    fs::path sys = game / folder / "System.dat";
    if (!fs::exists(sys)) continue;
    fs::path json = dir.path() / "System.json";
    ASSERT_EQ(RunProgram(tool, {"dump", sys.string(), "-o", json.string()}).exitCode, 0);
    auto j = nlohmann::json::parse(testsupport::ReadFile(json));
    auto& names = j["record"]["systemSounds"];
    ASSERT_EQ(names[1], "wave\\Decide.wav");
    names[1] = "wave\\Pick.wav";
    testsupport::WriteFile(json, j.dump());
    auto built = RunProgram(tool, {"build", json.string(), sys.string()});
    ASSERT_EQ(built.exitCode, 0) << built.out;
    ++edited;
  }
  ASSERT_GT(edited, 0);
  auto wav = dir.path() / "pick.wav";
  auto r = RunTarvik({"--game-dir", game.string(), "--headless", "--no-wait", "--frames", "30", "--audio-out",
                      wav.string(), "--send-at", "10:1029:1"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::string report = testsupport::ReadFile(game / "Report_Game.txt");
  EXPECT_EQ(report.find("の読み込みに失敗しました"), std::string::npos) << report;
  EXPECT_EQ(Measure(wav, 0, 0.149).rms, 0);
  EXPECT_GT(Measure(wav, 0.16, 0.08).rms, 0.02);
}

TEST(AudioRun, HeadlessWithoutAFilePlaysSilently) {
  testsupport::TempDir dir;
  auto game = MakeGame(dir);
  ASSERT_FALSE(game.empty());
  auto r = RunTarvik({"--game-dir", game.string(), "--headless", "--no-wait", "--frames", "30", "--send-at",
                      "5:1029:1", "--send-at", "6:1030:0", "--send-at", "7:1029:99"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::string report = testsupport::ReadFile(game / "Report_Game.txt");
  EXPECT_NE(report.find("DIRECTSOUNDCREATE_ERR!"), std::string::npos) << report;
  EXPECT_EQ(report.find("の読み込みに失敗しました"), std::string::npos) << report;  // every system sound loaded
  EXPECT_EQ(report.find("Midi "), std::string::npos) << report;  // the title music (bgm\Title.mid) loaded
  // Sound 99 is outside the table: reported, and the game closes.
  EXPECT_NE(report.find("err V[99]"), std::string::npos) << report;
}

TEST(AudioRun, MalformedTimedMessagesAreRefused) {
  for (const char* bad : {"5", "0:1029", "5:x", "5:1029:1:2:3", "5:-1"}) {
    SCOPED_TRACE(bad);
    auto r = RunTarvik({"--headless", "--frames", "1", "--send-at", bad});
    EXPECT_EQ(r.exitCode, 2) << r.out;
  }
}
