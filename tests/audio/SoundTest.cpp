// Sound effects: the wave checks, copies sharing one sample block, the next-copy
// rotation, the master volume, and playing each sound in its own format.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/Mixer.hpp"
#include "audio/Sound.hpp"
#include "data/SystemData.hpp"
#include "AudioFixtures.hpp"

using namespace audiotest;

namespace {
// Fragments searched for in the game report. Each refused case expects at most one of the first
// four, while kGeneral is looked for with the file name in front of it.
const char* kNotRiff = "の読み込みに失敗しました…\n不正なファイルです。";
const char* kUnsupported = "対応していない形式か、不正なwavファイルです。";
const char* kNotPcm = "PCM形式以外の形式です。";
const char* kGeneral = "の読み込みに失敗しました！";
const char* kCreate = "生成失敗！";

struct WaveCase {
  const char* name;
  std::string bytes;  // empty: no file at all
  int frames;         // frames loaded, -1: refused
  const char* message; // the specific message, or null for the general one only
};

// In 8-bit PCM, which is unsigned, 0x80 is the zero level; 0xC0 reads back as 0.5 in the mixing
// tests below.
std::string Samples(int n, int value) { return std::string(static_cast<size_t>(n), static_cast<char>(value)); }

std::vector<WaveCase> WaveCases() {
  // A 16-byte fmt body for 8-bit mono PCM at 22050 Hz, shared by the cases that need a valid
  // format.
  std::string fmt8 = Chunk("fmt ", FmtBody(1, 1, 22050, 8));
  // The chunk "abc" has an odd size, so a pad byte follows it before fmt. A data size larger than
  // the file loads the 10 frames that are present. An 18-byte fmt reaches the PCM check, while a
  // 40-byte or 14-byte fmt, or one running past the end, is refused as unsupported. A 24-bit file
  // reads, but no buffer is created for it.
  return {
      {"plain 8-bit mono", PcmWave(1, 22050, 8, Samples(100, 0x80)), 100, nullptr},
      {"odd-sized chunk before fmt, with its pad byte",
       Riff(Chunk("LIST", "abc") + std::string(1, '\0') + fmt8 + Chunk("data", Samples(10, 0x90))), 10, nullptr},
      {"data size past the end keeps what is there", Riff(fmt8 + "data" + Le(1000000, 4) + Samples(10, 0x90)), 10,
       nullptr},
      {"not RIFF WAVE", "RIFX" + Le(4, 4) + "WAVE", -1, kNotRiff},
      {"RIFF of another form", Chunk("RIFF", "AVI " + fmt8), -1, kNotRiff},
      {"ADPCM with an 18-byte fmt", Riff(Chunk("fmt ", FmtBody(2, 1, 22050, 4, Le(0, 2))) + Chunk("data", "xxxx")), -1,
       kNotPcm},
      {"extensible 40-byte fmt holding PCM",
       Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, Le(22, 2) + std::string(22, '\0'))) + Chunk("data", "xxxx")), -1,
       kUnsupported},
      {"fmt cut to 14 bytes", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 8).substr(0, 14)) + Chunk("data", "xxxx")), -1,
       kUnsupported},
      {"fmt running past the end of the file", Riff("fmt " + Le(16, 4) + "\x01\x00"), -1, kUnsupported},
      {"no fmt chunk", Riff(Chunk("data", "xxxx")), -1, nullptr},
      {"no data chunk", Riff(fmt8), -1, nullptr},
      {"empty data chunk", Riff(fmt8 + Chunk("data", "")), -1, nullptr},
      {"a chunk size of nearly 4 GB", Riff("JUNK" + Le(0xFFFFFFF0u, 4) + fmt8 + Chunk("data", "xxxx")), -1, nullptr},
      {"no file", "", -1, nullptr},
      {"24-bit PCM cannot be a sound buffer", PcmWave(1, 22050, 24, Samples(30, 1)), -1, kCreate},
  };
}
}  // namespace

TEST(SoundLoad, WaveChecksAndMessages) {
  for (const auto& c : WaveCases()) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    if (!c.bytes.empty()) game.Write("wave/Test.wav", c.bytes);
    Mixer mixer;
    SoundEffects sounds(mixer);
    sounds.Start(22050, 8, 1);
    SOUNDENTRY entry;
    // The name differs in case and separator from the written wave/Test.wav, yet the good cases
    // still load, so the lookup ignores both differences. Each load asks for two copies at volume
    // 0.
    bool ok = sounds.Load(entry, "wave\\TEST.WAV", 2, 0);
    std::string report = game.Report();
    if (c.frames >= 0) {
      ASSERT_TRUE(ok) << report;
      ASSERT_EQ(entry.buffers.size(), 2u);
      mixer.Restart(entry.buffers[0], false);
      // Sized well beyond the frames rendered below.
      std::vector<float> out(2 * 4 * kMixRate / 22050 * c.frames + 400);
      // A sound of n frames at 22050 Hz lasts 2n mixed frames, then stops.
      mixer.Render(out.data(), 2 * c.frames - 2);
      EXPECT_TRUE(mixer.IsPlaying(entry.buffers[0]));
      // Four more frames pass the end of the sound, and the copy is no longer playing.
      mixer.Render(out.data(), 4);
      EXPECT_FALSE(mixer.IsPlaying(entry.buffers[0]));
      EXPECT_EQ(report.find(kGeneral), std::string::npos);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(entry.buffers.empty());
      // A file that reads but cannot become a buffer has only its own message.
      EXPECT_EQ(report.find(std::string("wave\\TEST.WAV ") + kGeneral) != std::string::npos, c.message != kCreate)
          << report;
      // Each specific message appears in its own case and in no other.
      for (const char* m : {kNotRiff, kUnsupported, kNotPcm, kCreate})
        EXPECT_EQ(report.find(m) != std::string::npos, c.message == m) << m << "\n" << report;
    }
  }
}

TEST(SoundPlay, FourthRequestOfThreeCopiesRestartsTheFirst) {
  GameFolder game;
  // At 44100 Hz each sample lasts one mixed frame, so positions count samples directly.
  game.Write("wave/a.wav", PcmWave(1, 44100, 8, Samples(1000, 0xC0)));
  Mixer mixer;
  SoundEffects sounds(mixer);
  sounds.Start(22050, 8, 1);
  SOUNDENTRY e;
  ASSERT_TRUE(sounds.Load(e, "wave\\a.wav", 3, 0));
  std::vector<float> out(2 * 100);
  for (int i = 0; i < 3; ++i) {
    // Each request takes the next copy in turn, and every 100 frames rendered move each playing
    // copy on by 100.
    sounds.Play(e, false);
    mixer.Render(out.data(), 100);
  }
  EXPECT_EQ(mixer.Position(e.buffers[0]), 300);
  EXPECT_EQ(mixer.Position(e.buffers[1]), 200);
  EXPECT_EQ(mixer.Position(e.buffers[2]), 100);
  // The fourth request comes back round to copy 0 and restarts it from 0, leaving the other copies
  // where they were.
  sounds.Play(e, false);
  EXPECT_EQ(mixer.Position(e.buffers[0]), 0);
  EXPECT_TRUE(mixer.IsPlaying(e.buffers[0]));
  EXPECT_EQ(mixer.Position(e.buffers[1]), 200);
  // Three copies of one sound overlap: 3 x 0.5.
  mixer.Render(out.data(), 1);
  // The sum is not clipped, so the output goes past 1.0.
  EXPECT_NEAR(out[0], 1.5f, 1e-5);
}

TEST(SoundPlay, EachSoundPlaysInItsOwnFormat) {
  GameFolder game;
  // 16-bit stereo at 44100: left +0.5, right -0.25, played sample for sample.
  std::string stereo;
  // 16384 / 32768 is 0.5 and -8192 / 32768 is -0.25.
  for (int i = 0; i < 50; ++i) stereo += Le(16384, 2) + Le(static_cast<std::uint16_t>(-8192), 2);
  game.Write("wave/stereo.wav", PcmWave(2, 44100, 16, stereo));
  // 8-bit mono at 11025: every frame lasts four mixed frames.
  game.Write("wave/low.wav", PcmWave(1, 11025, 8, Samples(25, 0xC0)));
  Mixer mixer;
  SoundEffects sounds(mixer);
  sounds.Start(22050, 8, 1);
  SOUNDENTRY a, b;
  ASSERT_TRUE(sounds.Load(a, "wave\\stereo.wav", 1, 0));
  ASSERT_TRUE(sounds.Load(b, "wave\\low.wav", 1, 0));
  sounds.Play(a, false);
  std::vector<float> out(2 * 200);
  mixer.Render(out.data(), 10);
  // Samples are interleaved left then right, so indices 10 and 11 are the sixth frame, with one
  // mixed frame per source frame at 44100 Hz.
  EXPECT_NEAR(out[10], 0.5f, 1e-4);
  EXPECT_NEAR(out[11], -0.25f, 1e-4);
  sounds.Play(b, false);
  // 25 frames at 11025 Hz last 100 mixed frames. The 50-frame stereo sound has already ended by
  // then, so frame 98 holds the mono sound alone, on both channels.
  mixer.Render(out.data(), 99);
  EXPECT_TRUE(mixer.IsPlaying(b.buffers[0]));
  EXPECT_NEAR(out[2 * 98], 0.5f, 1e-4);
  EXPECT_NEAR(out[2 * 98 + 1], 0.5f, 1e-4);
  // Two more frames pass frame 100, and the sound stops.
  mixer.Render(out.data(), 2);
  EXPECT_FALSE(mixer.IsPlaying(b.buffers[0]));
}

TEST(SoundVolume, MasterVolumeTenKeepsEachSoundsOwnVolume) {
  struct Case {
    int option;
    int expected[2];  // for sounds whose own volumes are -700 and 0
  };
  // Volumes are in hundredths of a decibel. Option 10 keeps each sound's own value. Lower options
  // give one value to every copy of every sound, from -30 at option 9 down to -10000 at option 0.
  for (Case c : {Case{10, {-700, 0}}, Case{9, {-30, -30}}, Case{5, {-500, -500}}, Case{1, {-3000, -3000}},
                 Case{0, {-10000, -10000}}}) {
    SCOPED_TRACE(c.option);
    GameFolder game;
    game.Write("wave/a.wav", PcmWave(1, 22050, 8, Samples(10, 0x90)));
    Mixer mixer;
    SoundEffects sounds(mixer);
    sounds.Start(22050, 8, 1);
    std::vector<SOUNDDESC> descs(2);
    descs[0] = {"wave\\a.wav", 2, -700, false};
    descs[1] = {"wave\\a.wav", 2, 0, false};
    std::vector<SOUNDENTRY> entries(2);
    // MasterVolume turns the option into the value that LoadAll applies to each copy.
    sounds.LoadAll(entries, descs, MasterVolume(c.option));
    for (int i = 0; i < 2; ++i)
      for (int h : entries[i].buffers) EXPECT_EQ(mixer.Volume(h), c.expected[i]);
  }
}

TEST(SoundVolume, SetVolumeAddsWhenRelativeAndClamps) {
  GameFolder game;
  game.Write("wave/a.wav", PcmWave(1, 22050, 8, Samples(10, 0x90)));
  Mixer mixer;
  SoundEffects sounds(mixer);
  sounds.Start(22050, 8, 1);
  SOUNDENTRY e;
  ASSERT_TRUE(sounds.Load(e, "wave\\a.wav", 2, -1000));
  // In relative mode the change is added to copy 1's current value of -1000.
  EXPECT_EQ(sounds.SetVolume(e, 1, -500, true), -1500);
  // -1500 - 9000 = -10500, which is clamped to -10000.
  EXPECT_EQ(sounds.SetVolume(e, 1, -9000, true), -10000);
  // An absolute 300 on copy 0 is clamped to 0, while copy 1 keeps -10000, so each copy holds its
  // own volume.
  EXPECT_EQ(sounds.SetVolume(e, 0, 300, false), 0);
  EXPECT_EQ(mixer.Volume(e.buffers[0]), 0);
  EXPECT_EQ(mixer.Volume(e.buffers[1]), -10000);
  // -2000 hundredths is -20 dB, an amplitude of 10 to the power -1.
  EXPECT_FLOAT_EQ(GainFromHundredthsDb(-2000), 0.1f);
}

TEST(SoundTables, SystemSlotsThenProjectSoundsFromEntryOne) {
  std::vector<SOUNDDESC> descs;
  std::vector<SOUNDENTRY> entries;
  // Project entry 0 is empty here.
  BuildSoundTables(DefaultSystemSoundFiles(), {"", "wave\\p1.wav", "wave\\p2.wav"}, descs, entries);
  ASSERT_EQ(descs.size(), 19u);  // 3 project entries + 16
  EXPECT_EQ(entries.size(), 19u);
  EXPECT_EQ(descs[0].file, "wave\\Cursor.wav");
  EXPECT_EQ(descs[16].file, "wave\\Chime.wav");
  // Project entries 1 and 2 follow at 17 and 18, right after the slot holding Chime.wav.
  EXPECT_EQ(descs[17].file, "wave\\p1.wav");
  EXPECT_EQ(descs[18].file, "wave\\p2.wav");
}

TEST(SoundPlay, NothingHappensBeforeTheSystemStarts) {
  GameFolder game;
  game.Write("wave/a.wav", PcmWave(1, 22050, 8, Samples(10, 0x90)));
  Mixer mixer;
  SoundEffects sounds(mixer);
  SOUNDENTRY e;
  // Before Start, Load reports success but creates no copies, and Play adds no buffer to the
  // mixer.
  EXPECT_TRUE(sounds.Load(e, "wave\\a.wav", 2, 0));
  EXPECT_TRUE(e.buffers.empty());
  sounds.Play(e, false);
  EXPECT_EQ(mixer.BufferCount(), 0);
}

TEST(SoundPlay, CursorSoundOnlyForStepsOnTheChosenAxes) {
  struct Case {
    int bits;  // left 1, right 2, up 4, down 8
    int axes;  // 1 horizontal, 2 vertical
    bool plays;
  };
  // A step plays only when one of its bits lies on a chosen axis: bits 1 and 2 on the horizontal
  // axis, 4 and 8 on the vertical one. Left and right on the vertical axis, no step, or no axis at
  // all play nothing.
  const Case cases[] = {{1, 1, true},  {2, 1, true},  {4, 1, false}, {8, 2, true}, {4, 2, true},
                        {3, 2, false}, {0, 3, false}, {8, 3, true},  {1, 0, false}};
  GameFolder game;
  game.Write("wave/Cursor.wav", PcmWave(1, 22050, 8, Samples(10, 0x90)));
  // DS_PlayCursor plays on the Sounds() instance, so the tables are built and loaded there, and
  // that instance is ended after the cases.
  SoundEffects& sounds = Sounds();
  sounds.Start(22050, 8, 1);
  BuildSoundTables({"wave\\Cursor.wav"}, {}, sounds.Descs(), sounds.Entries());
  sounds.LoadAll(sounds.Entries(), sounds.Descs(), 0);
  SOUNDENTRY& cursor = sounds.Entries()[0];
  ASSERT_EQ(cursor.nBuffers, kSoundCopies);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " on axes " << c.axes);
    // nNext moves on with each Play, so a change shows whether the cursor sound was played.
    int before = cursor.nNext;
    DS_PlayCursor(c.bits, c.axes, 0);
    EXPECT_EQ(cursor.nNext != before, c.plays);
  }
  sounds.End();
}
