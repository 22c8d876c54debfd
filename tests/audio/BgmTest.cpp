// The music manager: slot kinds from file extensions, which player a slot
// ends up on, restart and pause rules, and the window's music requests.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/Bgm.hpp"
#include "audio/MidiStreamPlayer.hpp"
#include "audio/Mixer.hpp"
#include "audio/MusicRequest.hpp"
#include "AudioFixtures.hpp"

using namespace audiotest;

namespace {
const std::string kShortPiece = MidiFile(0, 96, {Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00})});

// A music manager on its own mixer and a recording sink, in a game folder
// holding bgm/a.mid, bgm/b.mid and (made with sox) bgm/c.ogg.
struct BgmRig {
  GameFolder game;
  Mixer mixer;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  cBgm bgm{mixer, [this] { return sink; }};
  bool haveOgg = false;

  BgmRig() {
    game.Write("bgm/a.mid", kShortPiece);
    game.Write("bgm/b.mid", kShortPiece);
    auto r = testsupport::RunProgram("/usr/bin/sox", {"-n", (game / "bgm/c.ogg").string(), "synth", "0.2", "sine", "440"});
    haveOgg = r.exitCode == 0;
    ClearGamePathCache();
    bgm.Init(1, DefaultMusicSlots(false), DefaultMusicSlots(true), 5);
  }
};
}  // namespace

TEST(BgmEntry, ExtensionDecidesTheSlotKind) {
  struct Case {
    const char* file;
    int result;
    int kind;
    const char* ogg;
    const char* midi;
    int volume;
  };
  const Case cases[] = {
      {"bgm\\x.mid", 1, kBgmMidi, "bgm\\Title.ogg", "bgm\\x.mid", 70},
      {"bgm\\x.MID", 1, kBgmMidi, "bgm\\Title.ogg", "bgm\\x.mid", 70},
      {"bgm\\x.ogg", 1, kBgmOgg, "bgm\\x.ogg", "bgm\\Title.mid", 70},
      {"bgm\\x.OGG", 1, kBgmOgg, "bgm\\x.OGG", "bgm\\Title.mid", 70},
      {"bgm\\x.Mid", 0, kBgmEither, "bgm\\x.Mid", "bgm\\x.Mid", 70},
      {"bgm\\x.wav", 0, kBgmEither, "bgm\\x.wav", "bgm\\x.wav", 70},
      {"bgm\\x", 0, kBgmEither, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Mixer mixer;
    cBgm bgm(mixer, nullptr);
    EXPECT_EQ(bgm.SetEntry(0, c.file, 70), 1);  // not started: does nothing
    bgm.Init(1, DefaultMusicSlots(false), DefaultMusicSlots(true), 5);
    EXPECT_EQ(bgm.SetEntry(0, c.file, 70), c.result);
    EXPECT_EQ(bgm.SlotKind(0), c.kind);
    EXPECT_EQ(bgm.OggSlot(0).file, c.ogg);
    EXPECT_EQ(bgm.MidiSlot(0).file, c.midi);
    const BgmSlot& changed = c.kind == kBgmOgg ? bgm.OggSlot(0) : bgm.MidiSlot(0);
    EXPECT_EQ(changed.volume, c.volume);
  }
}

TEST(BgmPlay, SlotsPlayOggFirstThenMidi) {
  BgmRig rig;
  if (!rig.haveOgg) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
  struct Case {
    const char* file;
    bool ok;
    int channel;
  };
  const Case cases[] = {
      {"bgm\\a.mid", true, kChannelMidi},
      {"bgm\\c.ogg", true, kChannelOgg},
      {"bgm\\c.mid", false, kChannelIdle},   // kind MIDI: c.ogg is never tried
      {"bgm\\a.ogg", false, kChannelIdle},   // kind Ogg: a.mid is never tried
      {"bgm\\missing.mid", false, kChannelIdle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    rig.bgm.SetEntry(2, c.file, 100);
    EXPECT_EQ(rig.bgm.Play(0, 2, true, false, true), c.ok);
    EXPECT_EQ(rig.bgm.ChannelKind(0), c.channel);
    EXPECT_EQ(rig.bgm.CurrentSlot(), c.ok ? 2 : -1);
  }
  // A name without a known extension is tried as Ogg and then as MIDI; the
  // MIDI try needs the extension "mid", so an Ogg file works and nothing else.
  rig.game.Write("bgm/d.dat", testsupport::ReadFile(rig.game / "bgm/c.ogg"));
  rig.bgm.SetEntry(2, "bgm\\d.dat", 100);
  EXPECT_TRUE(rig.bgm.Play(0, 2, true, false, true));
  EXPECT_EQ(rig.bgm.ChannelKind(0), kChannelOgg);
}

TEST(BgmPlay, SameSlotWithoutRestartChangesNothing) {
  BgmRig rig;
  rig.bgm.SetEntry(0, "bgm\\a.mid", 100);
  ASSERT_TRUE(rig.bgm.Play(0, 0, false, false, true));
  MidiStreamPlayer* first = rig.bgm.MidiPlayer(0);
  ASSERT_NE(first, nullptr);
  first->Stop(true);
  EXPECT_TRUE(rig.bgm.Play(0, 0, true, false, false));
  EXPECT_EQ(rig.bgm.MidiPlayer(0), first);
  EXPECT_EQ(first->State(), MidiStreamPlayer::kPaused);
  EXPECT_TRUE(rig.bgm.Play(0, 0, true, false, true));
  ASSERT_NE(rig.bgm.MidiPlayer(0), nullptr);
  EXPECT_EQ(rig.bgm.MidiPlayer(0)->State(), MidiStreamPlayer::kPlaying);
}

TEST(BgmPlay, OggTakingOverAnEitherSlotPausesOrStopsMidi) {
  BgmRig rig;
  if (!rig.haveOgg) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
  rig.game.Write("bgm/Option.ogg", testsupport::ReadFile(rig.game / "bgm/c.ogg"));
  for (bool pause : {true, false}) {
    SCOPED_TRACE(pause);
    rig.bgm.SetEntry(0, "bgm\\a.mid", 100);
    ASSERT_TRUE(rig.bgm.Play(0, 0, true, false, true));
    MidiStreamPlayer* midi = rig.bgm.MidiPlayer(0);
    ASSERT_TRUE(rig.bgm.Play(0, 3, true, pause, true));  // slot 3: "bgm\Option.ogg" / ".mid", kind 0
    EXPECT_EQ(rig.bgm.ChannelKind(0), kChannelOgg);
    EXPECT_EQ(midi->State(), pause ? MidiStreamPlayer::kPaused : MidiStreamPlayer::kStopped);
  }
}

TEST(BgmPlay, BeforeInitNothingPlaysAndAllSucceeds) {
  Mixer mixer;
  cBgm bgm(mixer, nullptr);
  EXPECT_TRUE(bgm.Play(0, 0, true, false, true));
  bgm.Stop();
  EXPECT_EQ(bgm.CurrentSlot(), -1);
}

TEST(MusicRequests, SceneAndStageMusicFromTheTables) {
  BgmRig rig;
  MusicTables t;
  t.list = {{"", 100}, {"bgm\\a.mid", 80}, {"bgm\\b.MID", 60}};
  t.sceneNumber = {1, 0, 2, 1};
  t.sceneFlag = {1, 0, 0, 1};
  HandleMusicRequest(rig.bgm, 0, 0, t);
  EXPECT_EQ(rig.bgm.CurrentSlot(), 0);
  EXPECT_EQ(rig.bgm.MidiSlot(0).file, "bgm\\a.mid");
  EXPECT_EQ(rig.bgm.MidiSlot(0).volume, 80);
  HandleMusicRequest(rig.bgm, 1, 0, t);  // number 0: the music stops
  EXPECT_EQ(rig.bgm.CurrentSlot(), -1);
  EXPECT_EQ(rig.bgm.ChannelKind(0), kChannelIdle);
  HandleMusicRequest(rig.bgm, 2, 0, t);
  EXPECT_EQ(rig.bgm.CurrentSlot(), 2);
  EXPECT_EQ(rig.bgm.MidiSlot(2).file, "bgm\\b.mid");
  t.stageLoop = 0;
  HandleMusicRequest(rig.bgm, 4, 2, t);
  EXPECT_EQ(t.stageMusic, 2);
  EXPECT_EQ(rig.bgm.CurrentSlot(), 4);
  HandleMusicRequest(rig.bgm, 4, 0, t);  // the entry is set even for 0, then the music stops
  EXPECT_EQ(t.stageMusic, 0);
  EXPECT_EQ(rig.bgm.CurrentSlot(), -1);
  EXPECT_EQ(rig.bgm.MidiSlot(4).file, "");
}

TEST(MusicRequests, StageLoopFlagDecidesWhetherThePieceRepeats) {
  for (int loop : {0, 1}) {
    SCOPED_TRACE(loop);
    BgmRig rig;
    MusicTables t;
    t.list = {{"", 100}, {"bgm\\a.mid", 100}};
    t.stageLoop = loop;
    HandleMusicRequest(rig.bgm, 4, 1, t);
    std::vector<float> out(2 * 735);
    for (int i = 0; i < 120; ++i) rig.mixer.Render(out.data(), 735);  // two seconds: four beats
    EXPECT_EQ(rig.sink->NoteOns().size(), loop ? 4u : 1u);
  }
}

TEST(MusicRequests, EmptyTablesNeverFallBackToTheFixedFiles) {
  // A damaged project with no music list or scene table: the request is
  // reported and nothing plays, even where the slot's fixed file exists.
  BgmRig rig;
  rig.game.Write("bgm/WorldMap.mid", kShortPiece);
  rig.game.Write("bgm/Stage.mid", kShortPiece);
  MusicTables t;
  HandleMusicRequest(rig.bgm, 1, 0, t);
  EXPECT_EQ(rig.bgm.CurrentSlot(), -1);
  HandleMusicRequest(rig.bgm, 4, 1, t);
  EXPECT_EQ(rig.bgm.CurrentSlot(), -1);
  EXPECT_EQ(rig.bgm.ChannelKind(0), kChannelIdle);
}

TEST(BgmPlay, ChangingMusicWhileTheAudioThreadMixesNeverBlocks) {
  // The mixing thread runs the MIDI player's refill and loop restart while the
  // window thread starts, pauses and replaces players: the locks must never
  // wait on each other in a circle.
  BgmRig rig;
  // A piece that loops every 96 ticks at a fast tempo, so that restarts and
  // refills happen all the time.
  std::string fast = Bytes({0x00, 0xFF, 0x51, 0x03, 0x00, 0x10, 0x00});
  for (int i = 0; i < 40; ++i) fast += Bytes({0x01, 0x90, 0x40, 0x40});
  rig.game.Write("bgm/fast.mid", MidiFile(0, 96, {fast}));
  std::atomic<bool> done{false};
  std::thread mixing([&] {
    std::vector<float> out(2 * 256);
    while (!done) rig.mixer.Render(out.data(), 256);
  });
  const char* files[] = {"bgm\\fast.mid", "bgm\\a.mid", "bgm\\c.ogg", "bgm\\fast.mid"};
  for (int i = 0; i < 2000; ++i) {
    rig.bgm.SetEntry(i % 5, files[i % 4], 100);
    rig.bgm.Play(0, i % 5, i % 3 != 0, i % 2 == 0, i % 7 != 0);
    if (i % 11 == 0) rig.bgm.Stop();
  }
  rig.bgm.End();
  done = true;
  mixing.join();
  EXPECT_GT(rig.sink->NoteOns().size(), 0u);
}
