// The real program, headless, mixing into a wave file: a system sound, an Ogg
// piece and a looping MIDI piece come out where they should, measured with sox.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "AudioFixtures.hpp"
#include "support/SoxStat.hpp"

using namespace audiotest;
using testsupport::RunProgram;
using testsupport::RunTarvik;

namespace {
using testsupport::kSox;
using testsupport::MeasureWav;
using testsupport::SoxStat;

// The music list of the fixture game: the default project's title piece, then
// pieces with other names than the fixed files of the music slots.
enum Piece { kTitle = 1, kTone = 2, kBeat = 3, kQuietTone = 4 };

// The built default game plus bgm/Tone.ogg (a 1 s tone of 440 Hz) and
// bgm/Beat.mid (one wood-block stroke per half-second beat). Its music list
// keeps the title music and names Tone.ogg at volume 100 and 50, and Beat.mid
// as "bgm\Beat.MID"; the
// options scene plays Tone.ogg, looping when `optionsLoop` is set.
std::filesystem::path MakeGame(const testsupport::TempDir& dir, bool optionsLoop = true) {
  auto game = dir.path() / "game";
  std::string built = testsupport::EnvPath("TARVIK_DEFAULT_GAME");
  if (built.empty()) return {};
  std::filesystem::copy(built, game, std::filesystem::copy_options::recursive);
  RunProgram(kSox, {"-n", (game / "bgm/Tone.ogg").string(), "synth", "1", "sine", "440", "vol", "0.5"});
  testsupport::WriteFile(game / "bgm/Beat.mid",
                         MidiFile(0, 96, {Bytes({0x00, 0x99, 76, 120, 0x0C, 0x89, 76, 0, 0x54, 0xFF, 0x2F, 0x00})}, false));
  testsupport::EditDataFile(game / "default/database/Bgm.dat", [](nlohmann::json& j) {
    auto& list = j["records"];
    // The test's pieces follow the title music in place of the stages' music.
    ASSERT_GT(list.size(), static_cast<std::size_t>(kTitle));
    list.erase(list.begin() + kTitle + 1, list.end());
    auto entry = [](const char* file, int volume) {
      return nlohmann::json{{"name", file}, {"file", file}, {"flags", 0}, {"playParam", volume}};
    };
    list.push_back(entry("bgm\\Tone.ogg", 100));
    list.push_back(entry("bgm\\Beat.MID", 100));
    list.push_back(entry("bgm\\Tone.ogg", 50));
  });
  testsupport::EditDataFile(game / "default/System.dat", [&](nlohmann::json& j) {
    j["record"]["sceneMusic"][3] = kTone;
    j["record"]["sceneMusicFlags"][3] = optionsLoop ? 1 : 0;
  });
  return game;
}
}  // namespace

TEST(AudioRun, SoundOggAndLoopingMidiLandWhereExpected) {
  if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
  testsupport::TempDir dir;
  auto game = MakeGame(dir);
  ASSERT_FALSE(game.empty());
  ASSERT_TRUE(std::filesystem::exists(game / "bgm/Tone.ogg"));
  auto run = [&](const std::string& name) {
    auto wav = dir.path() / name;
    // Frame 10: the decide sound. Frame 60: options music (Ogg). Frame 180:
    // stage music (MIDI). Frame N mixes the 1/60 s from (N - 1) / 60 on.
    auto r = RunTarvik({"--game-dir", game.string(), "--text-sample", "--headless", "--no-wait", "--frames", "420", "--audio-out",
                        wav.string(), "--send-at", "10:1029:1", "--send-at", "60:1030:3", "--send-at",
                        "180:1030:4:" + std::to_string(kBeat)});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return wav;
  };
  auto wav = run("a.wav");
  auto whole = MeasureWav(wav, 0, 10);
  ASSERT_GE(whole.rms, 0) << "sox could not read " << wav;
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 420u * 735u * 4u);

  EXPECT_EQ(MeasureWav(wav, 0, 0.149).rms, 0);  // nothing before frame 10
  EXPECT_GT(MeasureWav(wav, 0.16, 0.08).rms, 0.02);  // the decide sound
  EXPECT_EQ(MeasureWav(wav, 0.5, 0.45).rms, 0);  // it has ended; no music yet
  for (double at : {1.1, 2.3}) {  // the Ogg tone, and again after it looped at 1.98 s
    SoxStat ogg = MeasureWav(wav, at, 0.5);
    EXPECT_NEAR(ogg.rms, 0.5 / std::sqrt(2.0), 0.03) << at;
    EXPECT_NEAR(ogg.freq, 440, 15) << at;
  }
  // The MIDI piece lasts one beat and loops: a stroke every half second from
  // 2.9833 s, and near silence between (the Ogg tone has stopped).
  const double start = 179.0 / 60;
  for (int beat : {0, 1, 3, 6}) {
    double stroke = MeasureWav(wav, start + 0.5 * beat, 0.05).rms;
    double gap = MeasureWav(wav, start + 0.5 * beat + 0.3, 0.15).rms;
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
  testsupport::EditDataFile(game / "default/System.dat", [](nlohmann::json& j) {
    auto& names = j["record"]["systemSounds"];
    ASSERT_EQ(names[1], "wave\\Decide.wav");
    names[1] = "wave\\Pick.wav";
  });
  auto wav = dir.path() / "pick.wav";
  auto r = RunTarvik({"--game-dir", game.string(), "--text-sample", "--headless", "--no-wait", "--frames", "30", "--audio-out",
                      wav.string(), "--send-at", "10:1029:1"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::string report = testsupport::ReadFile(game / "Report_Game.txt");
  EXPECT_EQ(report.find("の読み込みに失敗しました"), std::string::npos) << report;
  EXPECT_EQ(MeasureWav(wav, 0, 0.149).rms, 0);
  EXPECT_GT(MeasureWav(wav, 0.16, 0.08).rms, 0.02);
}

TEST(AudioRun, MusicRequestsPlayTheProjectsMusicList) {
  if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
  testsupport::TempDir dir;
  auto game = MakeGame(dir, false);
  ASSERT_FALSE(game.empty());
  auto wav = dir.path() / "music.wav";
  // Frame 10: options music, its loop switch off. Frame 120: stage music, the
  // tone at volume 50. Frame 200: stage music "bgm\Beat.MID". Frame 300: stage
  // music 0.
  auto r = RunTarvik({"--game-dir", game.string(), "--text-sample", "--headless", "--no-wait", "--frames", "400", "--audio-out",
                      wav.string(), "--send-at", "10:1030:3", "--send-at", "120:1030:4:" + std::to_string(kQuietTone),
                      "--send-at", "200:1030:4:" + std::to_string(kBeat), "--send-at", "300:1030:4:0"});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::string report = testsupport::ReadFile(game / "Report_Game.txt");
  EXPECT_EQ(report.find("Midi "), std::string::npos) << report;  // every piece was found

  SoxStat loud = MeasureWav(wav, 0.3, 0.5);  // the options piece, at volume 100
  EXPECT_NEAR(loud.rms, 0.5 / std::sqrt(2.0), 0.03);
  EXPECT_NEAR(loud.freq, 440, 15);
  EXPECT_EQ(MeasureWav(wav, 1.3, 0.6).rms, 0);  // it ended after its second and did not restart
  SoxStat quiet = MeasureWav(wav, 2.2, 0.5);  // the same file at volume 50
  EXPECT_NEAR(quiet.freq, 440, 15);
  EXPECT_NEAR(20 * std::log10(quiet.rms / loud.rms), -6.02, 0.1);
  // The ".MID" entry plays bgm/Beat.mid: a stroke every half second from
  // frame 200 on, and near silence between.
  const double start = 199.0 / 60;
  for (int beat : {0, 1, 2}) {
    double stroke = MeasureWav(wav, start + 0.5 * beat, 0.05).rms;
    EXPECT_GT(stroke, 0.01) << "beat " << beat;
    EXPECT_LT(MeasureWav(wav, start + 0.5 * beat + 0.3, 0.15).rms, stroke / 4) << "beat " << beat;
  }
  EXPECT_LT(MeasureWav(wav, 299.0 / 60 + 0.3, 1.2).rms, 0.001);  // number 0 stopped the music
}

TEST(AudioRun, HeadlessWithoutAFilePlaysSilently) {
  testsupport::TempDir dir;
  auto game = MakeGame(dir);
  ASSERT_FALSE(game.empty());
  auto r = RunTarvik({"--game-dir", game.string(), "--text-sample", "--headless", "--no-wait", "--frames", "30", "--send-at",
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
