// The sound and music commands of a flow heard in the program's audio
// output, measured with sox.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"
#include "support/SoxStat.hpp"

namespace playaudio {

using stagegame::json;
using testsupport::RunProgram;
using testsupport::TempDir;

using testsupport::kSox;
using testsupport::MeasureWav;
using testsupport::SoxStat;

// The stage starts without music; a second into play the hero's flow plays
// project sound 2 (a 0.3 s tone of 1000 Hz, 16-bit PCM), a second later it starts music
// 2 (a looping tone of 440 Hz). Each is heard from the frame its command ran.
TEST(PlayAudio, ASoundAndAMusicCommandAreHeardFromTheirFrame) {
  if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
  TempDir dir;
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["bgm"] = 0;
    s["charas"][0]["flying"] = 1;
    auto cmd = [](const char* kind, int useTime, std::vector<int> params) {
      return json{{"nKind", kind}, {"nUseTime", useTime}, {"params", params}};
    };
    s["charas"][0]["flows"] = {
        {{"nTrigger", 0},
         {"cmds",
          {cmd("ウエイト", 10, {}), cmd("効果音の再生", 0, {2}), cmd("ウエイト", 10, {}), cmd("BGMの再生", 0, {2, 1}),
           cmd("ウエイト", 999, {})}}}};
  });
  RunProgram(kSox, {"-n", "-b", "16", "-e", "signed-integer", (dir / "wave/Beep.wav").string(), "synth", "0.3", "sine", "1000", "vol", "0.5"});
  RunProgram(kSox, {"-n", (dir / "bgm/Tone.ogg").string(), "synth", "1", "sine", "440", "vol", "0.5"});
  // The test's own pieces are entry 2 of each list, whatever the default game holds there.
  testsupport::EditDataFile(dir / "data/database/Sound.dat", [](json& j) {
    j["records"].erase(j["records"].begin() + 2, j["records"].end());
    j["records"].push_back({{"name", "Beep"}, {"file", "wave\\Beep.wav"}, {"flags", 0}});
  });
  testsupport::EditDataFile(dir / "data/database/Bgm.dat", [](json& j) {
    j["records"].erase(j["records"].begin() + 2, j["records"].end());
    j["records"].push_back({{"name", "Tone"}, {"file", "bgm\\Tone.ogg"}, {"flags", 0}, {"playParam", 100}});
  });
  const auto wav = dir / "play.wav";
  auto dumps = stagegame::DumpFrames(dir, 240, {"--audio-out", wav.string()});
  int soundAt = 0, musicAt = 0;
  for (int f = 1; f <= 240; ++f) {
    if (dumps[f].is_null()) continue;
    const json& recent = dumps[f]["sounds"]["recent"];
    if (!soundAt && std::find(recent.begin(), recent.end(), json(18)) != recent.end()) soundAt = f;
    if (!musicAt && dumps[f]["music"]["number"] == 2) musicAt = f;
  }
  ASSERT_GT(soundAt, 0);
  ASSERT_GT(musicAt, soundAt + 30);
  const double sound = (soundAt - 1) / 60.0, music = (musicAt - 1) / 60.0;
  EXPECT_LT(MeasureWav(wav, sound - 0.4, 0.35).rms, 0.001);  // silence before the sound
  const SoxStat beep = MeasureWav(wav, sound + 0.05, 0.2);
  EXPECT_GT(beep.rms, 0.1);
  EXPECT_NEAR(beep.freq, 1000, 30);
  EXPECT_LT(MeasureWav(wav, sound + 0.45, music - sound - 0.5).rms, 0.001);  // the sound ended, no music yet
  const SoxStat tone = MeasureWav(wav, music + 0.1, 0.5);
  EXPECT_GT(tone.rms, 0.1);
  EXPECT_NEAR(tone.freq, 440, 15);
  // It loops: still heard a second and a half later.
  EXPECT_NEAR(MeasureWav(wav, music + 1.5, 0.3).freq, 440, 15);
}

}  // namespace playaudio
