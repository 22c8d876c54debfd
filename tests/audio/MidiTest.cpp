// MIDI files: parsing and merging into one track, the stream events the player
// writes and their timing, looping, pausing, and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/Mixer.hpp"
#include "audio/MidiStreamPlayer.hpp"
#include "audio/Smf.hpp"
#include "AudioFixtures.hpp"

using namespace audiotest;

namespace {
// Turns a fixture byte string into the byte vector that ConvertSmf and WriteStreamEvents read.
std::vector<std::uint8_t> Vec(const std::string& s) { return {s.begin(), s.end()}; }

// Placed at the head of a track so the timing tests run at half a second per beat; at delta 0 it
// adds no ticks.
const std::string kTempo120 = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 500000 us
// One frame at 120 beats per minute and 96 ticks per beat lasts 229.6875 frames.
constexpr long kFramesPerBeat = 22050;

// The events of a converted image after its 22-byte head.
std::string Events(const SmfImage& img) { return std::string(img.bytes.begin() + kSmfFirstEvent, img.bytes.end()); }
}  // namespace

TEST(SmfConvert, HeaderOfTheOneTrackImage) {
  SmfImage img;
  // A format 1 input at 480 ticks per beat comes out with a format 0 header and one track, and the
  // division is kept both in the header and in img.division.
  ASSERT_TRUE(ConvertSmf(Vec(MidiFile(1, 480, {Bytes({0x00, 0x90, 0x3C, 0x40})})), "t", img));
  std::string head(img.bytes.begin(), img.bytes.begin() + kSmfFirstEvent);
  std::string events = Bytes({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00});
  // The MTrk length counts the 8 event bytes that follow it, including the end of track that the
  // converter writes.
  EXPECT_EQ(head, "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(480, 2) + "MTrk" + Be(events.size(), 4));
  EXPECT_EQ(Events(img), events);
  EXPECT_EQ(img.division, 480);
}

TEST(SmfConvert, EventsAsTheyComeOutOfOneTrack) {
  struct Case {
    const char* name;
    std::string track;
    std::string events;  // expected, end of track included
  };
  // Every case's expected output ends with this end-of-track event at delta 0, after the case's
  // own events.
  const std::string eot = Bytes({0x00, 0xFF, 0x2F, 0x00});
  // Running status is expanded, so each event in the image carries its own status byte. Program
  // change and channel pressure take one data byte, so the byte after them begins the next delta.
  std::vector<Case> cases = {
      {"running status is written out in full",
       Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x3E, 0x64, 0x00, 0x3C, 0x00}),
       Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x90, 0x3E, 0x64, 0x00, 0x90, 0x3C, 0x00}) + eot},
      {"program change and channel pressure carry one byte, then running status",
       Bytes({0x00, 0xC1, 0x05, 0x10, 0xD1, 0x20, 0x00, 0x30}),
       Bytes({0x00, 0xC1, 0x05, 0x10, 0xD1, 0x20, 0x00, 0xD1, 0x30}) + eot},
      {"tempo and a text event are kept", kTempo120 + Bytes({0x81, 0x00, 0xFF, 0x01, 0x02, 'h', 'i'}),
       kTempo120 + Bytes({0x81, 0x00, 0xFF, 0x01, 0x02, 'h', 'i'}) + eot},
      {"system exclusive with its length", Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),
       Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) + eot},
      {"the end of track keeps its own delta", Bytes({0x00, 0x90, 0x3C, 0x64}),
       Bytes({0x00, 0x90, 0x3C, 0x64}) + eot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmfImage img;
    // Each case is a one-track format 0 file at 96 ticks per beat.
    ASSERT_TRUE(ConvertSmf(Vec(MidiFile(0, 96, {c.track})), "t", img));
    EXPECT_EQ(Events(img), c.events);
  }
}

TEST(SmfConvert, ThreeTracksMergeInTimeThenTrackOrder) {
  // Track 0: tempo at 0. Track 1: notes at 0 and 96, ends at 200.
  // Track 2: notes at 0 and 48, ends at 100.
  std::string t0 = kTempo120 + Bytes({0x00, 0xFF, 0x2F, 0x00});
  std::string t1 = Bytes({0x00, 0x91, 0x40, 0x50, 0x60, 0x81, 0x40, 0x00, 0x68, 0xFF, 0x2F, 0x00});
  std::string t2 = Bytes({0x00, 0x92, 0x43, 0x50, 0x30, 0x82, 0x43, 0x00, 0x34, 0xFF, 0x2F, 0x00});
  SmfImage img;
  // The tracks are cut to their two note events. At tick 0, track 0's tempo comes first, then
  // track 1's note, then track 2's. Deltas are recomputed from absolute ticks: 48 for the note off
  // at tick 48 and another 48 for the one at tick 96.
  ASSERT_TRUE(ConvertSmf(Vec(MidiFile(1, 96, {kTempo120, t1.substr(0, 8), t2.substr(0, 8)})), "t", img));
  // Each track ending right after its last event: the end falls at 96.
  EXPECT_EQ(Events(img), kTempo120 + Bytes({0x00, 0x91, 0x40, 0x50, 0x00, 0x92, 0x43, 0x50, 0x30, 0x82, 0x43, 0x00,
                                           0x30, 0x81, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
  // The tracks carry their own end events at ticks 0, 200 and 100, and the merged image keeps only
  // one of them. The last note off is at tick 96, so the end event's delta is 0x68, which is 104
  // ticks.
  ASSERT_TRUE(ConvertSmf(Vec(MidiFile(1, 96, {t0, t1, t2}, false)), "t", img));
  // The single end event sits at the latest end time of all tracks (200).
  EXPECT_EQ(Events(img), kTempo120 + Bytes({0x00, 0x91, 0x40, 0x50, 0x00, 0x92, 0x43, 0x50, 0x30, 0x82, 0x43, 0x00,
                                           0x30, 0x81, 0x40, 0x00, 0x68, 0xFF, 0x2F, 0x00}));
  // 200 ticks at 500000 us per 96-tick beat comes to about 1.04 seconds.
  EXPECT_DOUBLE_EQ(img.seconds, 200 * 0.5 / 96);
}

TEST(SmfConvert, LengthFollowsTempoChanges) {
  // 96 ticks at 500000 us, then 96 ticks at 250000 us.
  std::string track = kTempo120 + Bytes({0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x60, 0x90, 0x3C, 0x00});
  SmfImage img;
  ASSERT_TRUE(ConvertSmf(Vec(MidiFile(0, 96, {track})), "t", img));
  // 0.5 s for the first 96 ticks, plus 0.25 s for the next 96 ticks at the faster tempo.
  EXPECT_DOUBLE_EQ(img.seconds, 0.75);
  // SMPTE: 25 frames of 40 ticks per second, the tempo does not count.
  ASSERT_TRUE(ConvertSmf(Vec(MidiFile(0, 0xE728, {track + Bytes({0x83, 0x74, 0x90, 0x3C, 0x00})})), "t", img));
  EXPECT_DOUBLE_EQ(img.seconds, 0.692);  // 96 + 96 + 500 ticks
}

TEST(SmfConvert, RefusedFilesAndTheirMessages) {
  std::string good = MidiFile(0, 96, {Bytes({0x00, 0x90, 0x3C, 0x64})});
  // Overwrites bytes in place at an offset of the valid file, so the file's length stays the same.
  auto with = [&](size_t at, std::string bytes) {
    std::string f = good;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  struct Case {
    const char* name;
    std::string file;
    const char* message;
  };
  // Offsets follow the standard header layout: 0 the MThd tag, 4 its length, 8 the format, 10 the
  // track count, 14 the first MTrk tag. Formats 2 and 3 get different messages, and raising the
  // track count to 2 makes the conversion fail on track 1.
  std::vector<Case> cases = {
      {"not MThd", with(0, "MThx"), "Midi bad.mid Init 標準MIDIでない(4)"},
      {"no MTrk after the header", with(14, "MTrx"), "Midi bad.mid Init 標準MIDIでない(4)"},
      {"shorter than two headers", good.substr(0, 20), "Midi bad.mid Init 標準MIDIでない(4)"},
      {"header length 7", with(4, Be(7, 4)), "Midi bad.mid Init 標準MIDIでない(6)"},
      {"format 2", with(8, Be(2, 2)), "Midi bad.mid Init 対応フォーマットが2でない"},
      {"format 3", with(8, Be(3, 2)), "Midi bad.mid Init 対応フォーマットが0または1でない"},
      {"track cut short before its end event", good.substr(0, good.size() - 3), "Midi bad.mid Init トラック0が壊れています"},
      {"system exclusive longer than the file", MidiFile(0, 96, {Bytes({0x00, 0xF0, 0x7F, 0x01})}, false),
       "Midi bad.mid Init トラック0が壊れています"},
      {"data bytes with no status", MidiFile(0, 96, {Bytes({0x00, 0x3C, 0x64})}), "Midi bad.mid Init トラック0が壊れています"},
      {"a second track that is missing", with(10, Be(2, 2)), "Midi bad.mid Init トラック1が壊れています"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own GameFolder, and that folder's report is searched for the case's
    // message.
    GameFolder game;
    SmfImage img;
    // The message shows the name passed here, "bad.mid", and not a path.
    EXPECT_FALSE(ConvertSmf(Vec(c.file), "bad.mid", img));
    EXPECT_NE(game.Report().find(c.message), std::string::npos) << game.Report();
  }
}

TEST(MidiStreamEvents, WordsWrittenIntoTheStreamBuffer) {
  struct Case {
    const char* name;
    std::string events;                 // of the one-track image
    std::uint32_t size;                 // buffer size
    std::vector<std::uint32_t> words;   // expected buffer contents as words
    size_t rest;                        // image bytes left after the call
  };
  // The end of track is written as a single event word whose top byte is 0x40. In the last case,
  // the same top byte marks the last note off that fits.
  const std::uint32_t eot = 0x40002FFF;
  const std::string eotBytes = Bytes({0x00, 0xFF, 0x2F, 0x00});
  // Each event takes three words: the delta, a zero word, and the event word with the status in
  // its low byte, so 90 3C 64 reads back as 0x643C90. A tempo word has 0x01 in its top byte and
  // the microseconds below it. A system exclusive word has its top bit set over the byte count
  // (six here), followed by the bytes padded to a multiple of four. A 24-byte buffer holds two
  // events, so the four end-of-track bytes stay unread.
  std::vector<Case> cases = {
      {"channel message", Bytes({0x05, 0x90, 0x3C, 0x64}) + eotBytes, 100, {5, 0, 0x643C90, 0, 0, eot}, 0},
      {"program change carries one byte", Bytes({0x10, 0xC1, 0x05}) + eotBytes, 100, {0x10, 0, 0x05C1, 0, 0, eot}, 0},
      {"tempo", kTempo120 + eotBytes, 100, {0, 0, 0x0107A120, 0, 0, eot}, 0},
      {"system exclusive: length + 1, then the bytes padded to 4",
       Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) + eotBytes, 100,
       {0, 0, 0x80000006, 0x097F7EF0, 0x0000F701, 0, 0, eot}, 0},
      {"a text event is skipped and its time carried",
       Bytes({0x30, 0xFF, 0x01, 0x01, 'x', 0x30, 0x90, 0x40, 0x64}) + eotBytes, 100, {0x60, 0, 0x644090, 0, 0, eot}, 0},
      {"a full buffer flags its last event; the end of track waits",
       Bytes({0x00, 0x90, 0x3C, 0x64, 0x01, 0x80, 0x3C, 0x00}) + eotBytes, 24, {0, 0, 0x643C90, 1, 0, 0x40003C80}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The head is filled with zero bytes; reading starts at kSmfFirstEvent, the same offset a
    // converted image uses.
    std::vector<std::uint8_t> image = Vec(std::string(kSmfFirstEvent, '\0') + c.events);
    std::uint32_t pos = kSmfFirstEvent;
    std::vector<std::uint8_t> buf(c.size);
    // pos moves past every byte consumed, and the return value is the number of buffer bytes
    // written.
    std::uint32_t used = WriteStreamEvents(image, pos, buf.data(), c.size);
    ASSERT_EQ(used, c.words.size() * 4);
    std::vector<std::uint32_t> words(c.words.size());
    std::memcpy(words.data(), buf.data(), used);
    EXPECT_EQ(words, c.words);
    // A rest of 0 means the end of track was read; a rest of 4 means it is left for the next call.
    EXPECT_EQ(image.size() - pos, c.rest);
  }
}

namespace {
// A player on a recording sink, rendered in blocks of one game frame.
struct PlayerRig {
  GameFolder game;
  Mixer mixer;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::unique_ptr<MidiStreamPlayer> player;

  explicit PlayerRig(const std::string& file) {
    game.Write("bgm/t.mid", file);
    // The player gets the full path, the short name used in its messages, the sink it sends events
    // to and the mixer that drives it.
    player = std::make_unique<MidiStreamPlayer>((game / "bgm/t.mid").string(), "t.mid", sink, mixer);
  }
  // Splits a frame count into mixer calls of at most 735 frames, with the last call shorter, so a
  // test can stop on an exact frame.
  void Render(long frames) {
    std::vector<float> out(2 * 735);
    for (long done = 0; done < frames;) {
      int n = static_cast<int>(std::min<long>(735, frames - done));
      mixer.Render(out.data(), n);
      done += n;
    }
  }
};
}  // namespace

TEST(MidiPlayer, EventsSoundAtTheirTickTimesWithTempoChanges) {
  // Note at 0; tempo doubles at 96; notes at 96 and 192; a text event at 144
  // whose time is carried to the next note.
  std::string track = kTempo120 + Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0x90,
                                         0x3E, 0x64, 0x30, 0xFF, 0x01, 0x01, 'x', 0x30, 0x90, 0x40, 0x64});
  PlayerRig rig(MidiFile(0, 96, {track}));
  ASSERT_TRUE(rig.player->Loaded());
  // Restart(false) starts from the first event without looping.
  rig.player->Restart(false);
  rig.Render(3 * kFramesPerBeat);
  auto notes = rig.sink->NoteOns();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].frame, 0);
  EXPECT_EQ(notes[0].message, 0x643C90u);
  // Tick 96 at 500000 us per beat falls at frame 22050. The next 96 ticks run at 250000 us, so
  // tick 192 lands half a beat later, 11025 frames on.
  EXPECT_EQ(notes[1].frame, kFramesPerBeat);
  EXPECT_EQ(notes[2].frame, kFramesPerBeat + kFramesPerBeat / 2);
  EXPECT_EQ(notes[2].message, 0x644090u);
  // Without looping, the player stops on its own once the end of track is reached within the three
  // beats.
  EXPECT_EQ(rig.player->State(), MidiStreamPlayer::kStopped);
}

TEST(MidiPlayer, SystemExclusiveReachesTheSynthWithoutItsFraming) {
  PlayerRig rig(MidiFile(0, 96, {Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xB0, 0x07, 0x64})}));
  rig.player->Restart(false);
  rig.Render(100);
  // Only the system exclusive and the control change reach the sink; the end of track adds no
  // entry.
  ASSERT_EQ(rig.sink->log.size(), 2u);
  // The image held F0 through F7 after the length; the sink gets only the four bytes between them.
  EXPECT_EQ(rig.sink->log[0].sysex, (std::vector<std::uint8_t>{0x7E, 0x7F, 0x09, 0x01}));
  EXPECT_EQ(rig.sink->log[1].message, 0x6407B0u);
}

TEST(MidiPlayer, LoopingStartsAgainAtTheFirstEventWithoutAGap) {
  // One beat: a note at 0, its end at 48, the track ends at 96.
  std::string track = Bytes({0x00, 0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x00, 0x30, 0xFF, 0x2F, 0x00});
  // The track ends with its own end event at tick 96, so the piece lasts exactly one beat.
  PlayerRig rig(MidiFile(0, 96, {track}, false));
  rig.player->Restart(true);
  // Four beats plus ten frames reach the fifth start at frame 88200. Each start lands exactly one
  // beat after the one before, so the end of track leaves no gap before the first event plays
  // again.
  rig.Render(4 * kFramesPerBeat + 10);
  auto notes = rig.sink->NoteOns();
  ASSERT_EQ(notes.size(), 5u);
  for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i].frame, static_cast<long>(i) * kFramesPerBeat);
  EXPECT_EQ(rig.player->State(), MidiStreamPlayer::kPlaying);
}

TEST(MidiPlayer, PauseHoldsThePlaceAndStopRewinds) {
  std::string track = Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x90, 0x3E, 0x64, 0x60, 0x90, 0x40, 0x64});
  PlayerRig rig(MidiFile(0, 96, {track}));
  rig.player->Restart(false);
  // Half a beat in, only the note at tick 0 has sounded.
  rig.Render(kFramesPerBeat / 2);
  // Stop(true) pauses and keeps the place; the two beats rendered next add no notes.
  rig.player->Stop(true);
  EXPECT_EQ(rig.player->State(), MidiStreamPlayer::kPaused);
  rig.Render(2 * kFramesPerBeat);
  EXPECT_EQ(rig.sink->NoteOns().size(), 1u);
  rig.player->Restart(false);
  rig.Render(kFramesPerBeat / 2 + 1);
  ASSERT_EQ(rig.sink->NoteOns().size(), 2u);
  EXPECT_EQ(rig.sink->NoteOns()[1].frame, 3 * kFramesPerBeat);  // half a beat, two paused, half a beat
  // Stop(false) rewinds to the first event, so the next Restart plays tick 0 again within ten
  // frames.
  rig.player->Stop(false);
  EXPECT_EQ(rig.player->State(), MidiStreamPlayer::kStopped);
  rig.player->Restart(false);
  rig.Render(10);
  ASSERT_EQ(rig.sink->NoteOns().size(), 3u);
  EXPECT_EQ(rig.sink->NoteOns()[2].message, 0x643C90u);  // from the first event again
}

TEST(MidiPlayer, LongPiecesRefillTheTwoBuffers) {
  // 3000 notes on and off, one tick apart: 6000 events, three buffers' worth.
  std::string track;
  // Note numbers cycle through 40 values so their order can be checked across buffer refills.
  for (int i = 0; i < 3000; ++i) track += Bytes({0x01, 0x90, 0x30 + i % 40, 0x40, 0x01, 0x80, 0x30 + i % 40, 0x00});
  PlayerRig rig(MidiFile(0, 96, {track}));
  rig.player->Restart(false);
  // A tick lasts 229.6875 frames, so 6001 * 230 + 100 frames covers all 6000 ticks with room to
  // spare.
  rig.Render(6001 * 230 + 100);
  auto notes = rig.sink->NoteOns();
  ASSERT_EQ(notes.size(), 3000u);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ((notes[i].message >> 8) & 0xFF, 0x30u + i % 40) << i;
  // 6000 log entries: every event reached the sink exactly once across the refills, with none lost
  // or repeated.
  EXPECT_EQ(rig.sink->log.size(), 6000u);
  EXPECT_EQ(rig.player->State(), MidiStreamPlayer::kStopped);
}

TEST(MidiPlayer, DamagedFileLeavesThePlayerEmpty) {
  // The note on lacks its velocity byte and no end event follows it, so the conversion fails.
  PlayerRig rig(MidiFile(0, 96, {Bytes({0x00, 0x90, 0x3C})}, false));
  EXPECT_FALSE(rig.player->Loaded());
  // Restart(true) on a player that did not load sends nothing to the sink.
  rig.player->Restart(true);
  rig.Render(1000);
  EXPECT_TRUE(rig.sink->log.empty());
  // No buffer is left in the mixer after rendering.
  EXPECT_EQ(rig.mixer.BufferCount(), 0);
}

TEST(MidiStream, StopHandsBackEveryQueuedBufferAndSilences) {
  auto sink = std::make_shared<RecordingSink>();
  MidiStreamOut stream(sink);
  // Two zero-filled 12-byte buffers, each the size of one three-word event.
  std::uint8_t data[2][12] = {};
  MIDIHDR h[2];
  for (int i = 0; i < 2; ++i) {
    h[i].lpData = data[i];
    h[i].dwBufferLength = h[i].dwBytesRecorded = 12;
  }
  // Out refuses a header that is not prepared or is already queued, and accepts each prepared
  // header once.
  EXPECT_FALSE(stream.Out(h[0]));  // not prepared
  h[0].prepared = h[1].prepared = true;
  EXPECT_TRUE(stream.Out(h[0]));
  EXPECT_FALSE(stream.Out(h[0]));  // still queued
  EXPECT_TRUE(stream.Out(h[1]));
  // Stop takes both headers out of the queue, and the sink records a single sound-off rather than
  // one per buffer.
  stream.Stop();
  EXPECT_FALSE(h[0].inQueue);
  EXPECT_FALSE(h[1].inQueue);
  EXPECT_EQ(sink->soundOffs, 1);
}

TEST(MidiPlayer, APieceOfNoLengthPlaysOnceEvenWhenLooping) {
  for (int division : {96, 0}) {
    SCOPED_TRACE(division);
    // division 96: every event at tick 0; division 0: no tick has a length.
    std::string track = division ? Bytes({0x00, 0x90, 0x3C, 0x64}) : Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x90, 0x3E, 0x64});
    PlayerRig rig(MidiFile(0, division, {track}));
    rig.player->Restart(true);
    rig.Render(2000);
    // Each event sounds once and the player ends stopped, so Restart(true) does not repeat a piece
    // whose length is zero.
    EXPECT_EQ(rig.sink->NoteOns().size(), division ? 1u : 2u);
    EXPECT_EQ(rig.player->State(), MidiStreamPlayer::kStopped);
  }
}
