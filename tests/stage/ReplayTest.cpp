// Replays: the run-length streams and their playback, the default file name,
// and the replay file (round trip, the stage it stores, old, newer and
// damaged files).
#include <gtest/gtest.h>

#include "core/Log.hpp"
#include "data/DataFixtures.hpp"
#include "platform/Host.hpp"
#include "stage/Replay.hpp"
#include "stage/ReplayName.hpp"
#include "stage/ReplaySession.hpp"
#include "stage/StageVersionWriter.hpp"
#include "support/StageFixture.hpp"
#include "support/TestSupport.hpp"

namespace {

using Words = std::vector<std::uint16_t>;

// Plays a replay to its end: the frames it gives, as (direction, buttons).
std::vector<std::pair<std::uint16_t, std::uint16_t>> PlayAll(cReplay& r) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> frames;
  // PlayFrame fills d and b and returns true once the replay has ended, so the loop collects
  // frames while it returns false; the cap of 1000 still ends the loop if a replay never reports
  // its end.
  std::uint16_t d = 0, b = 0;
  while (!r.PlayFrame(d, b) && frames.size() < 1000) frames.emplace_back(d, b);
  return frames;
}

// A 20 by 15 map with a floor of 20 blocks on row 10 and one character. Tests count those 20
// blocks to see that the stage came through a file.
cStage ReplayStage() {
  cStage s;
  s.s.nMapWidth = 20;
  s.s.nMapHeight = 15;
  for (int x = 0; x < 20; ++x) s.blocks.push_back(stagefixture::Block(x, 10, 1));
  s.charas.push_back(stagefixture::Chara(2, 4, 1, 0, 0));
  return s;
}

// The negative seed checks that the sign survives. Directions 0,0,2,2,2,6 code as values {0,2,6}
// with runs {2,3,1}. The button is down only on the last frame, which gives button runs {5,1}.
cReplay SomeReplay() {
  cReplay r;
  r.nSeed = -123456;
  for (std::uint16_t d : {0, 0, 2, 2, 2, 6}) r.RecordFrame(d, d == 6 ? 1 : 0);
  return r;
}

// Builds a replay file of any version by hand: the version, then the stage file without its own
// first four bytes, then the replay record. The play record follows only when progress is
// non-null, which gives the layout of version 172.
std::string ReplayBytes(int version, cStage stage, cReplay replay, const GameProgress* progress) {
  RecordWriter out;
  out.WriteInt32(version);
  const std::string s = oldfiles::StageFile(stage, version);
  out.Write(s.data() + 4, s.size() - 4);
  replay.WriteRecord(out);
  if (progress) GameProgress(*progress).WriteRecord(out);
  return out.Bytes();
}

// A game folder as the current folder, with a report.
class ReplayFileTest : public datatest::GameDirTest {
 protected:
  // The report is opened in the game folder, so LoadReplay's messages can be read back through
  // Report(). A failed open stops the test here.
  void SetUp() override {
    GameDirTest::SetUp();
    platform::SetHeadless(true);
    ASSERT_TRUE(InitReport((dir_ / "Report_Game.txt").string()));
  }
  // Every call writes the same file name, so each call replaces the previous contents.
  std::string Put(const std::string& bytes) {
    Write("test.rpl4_828", bytes);
    return (dir_ / "test.rpl4_828").string();
  }
  std::string Report() { return Read("Report_Game.txt"); }
};

}  // namespace

// Each frame value either extends the last run or starts a new one, e.g. {0,0,0,2,2} gives values
// {0,2} with runs {3,2}. 0x8001 is stored in the int16 values as its bit pattern and plays back
// unchanged as the uint16 it was.
TEST(ReplayStreams, RunLengthCoding) {
  struct Case {
    Words frames;
    std::vector<std::int16_t> values;
    std::vector<std::int32_t> runs;
  } cases[] = {
      {{0, 0, 0, 2, 2}, {0, 2}, {3, 2}},
      {{}, {}, {}},
      {{5}, {5}, {1}},
      {{1, 2, 1}, {1, 2, 1}, {1, 1, 1}},
      {{0x8001, 0x8001}, {static_cast<std::int16_t>(0x8001)}, {2}},
  };
  for (const Case& c : cases) {
    PadStream s;
    for (std::uint16_t f : c.frames) s.Record(f);
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(s.runs, c.runs);
    // Playing gives the frames back, then nothing.
    Words back;
    std::uint16_t v = 0;
    while (s.Play(v)) back.push_back(v);
    EXPECT_EQ(back, c.frames);
  }
}

// Directions and buttons are separate streams, and playback stops at the shorter one. Direction
// runs of {5} against three one-frame button runs give 3 frames; no direction runs give none.
TEST(ReplayStreams, PlaybackEndsWhenEitherStreamIsExhausted) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> dirRuns, buttonRuns;
    std::size_t frames;
  } cases[] = {
      {"one direction run of 2, three button runs", {2}, {1, 1, 1}, 2},
      {"one direction run of 5, three button runs", {5}, {1, 1, 1}, 3},
      {"equal lengths", {2, 2}, {4}, 4},
      {"no direction runs", {}, {3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cReplay r;
    r.dir.runs = c.dirRuns;
    r.dir.values.assign(c.dirRuns.size(), 2);
    r.buttons.runs = c.buttonRuns;
    r.buttons.values.assign(c.buttonRuns.size(), 1);
    EXPECT_EQ(PlayAll(r).size(), c.frames);
    // Ended stays ended; a rewind plays it all again.
    std::uint16_t d = 0, b = 0;
    // After the end, PlayFrame keeps reporting the end. Rewind resets both streams to their start.
    EXPECT_TRUE(r.PlayFrame(d, b));
    r.Rewind();
    EXPECT_EQ(PlayAll(r).size(), c.frames);
  }
}

// Values {1,2,3} with runs {0,-5}: each bad run still plays one frame (1, then 2), and the third
// value has no run, so the directions end after 2 frames although the button run lasts 100.
TEST(ReplayStreams, DamagedRunsStayBounded) {
  cReplay r;
  // A run of 0 or less plays once; lengths missing for values end the stream.
  r.dir.values = {1, 2, 3};
  r.dir.runs = {0, -5};
  r.buttons.values = {0};
  r.buttons.runs = {100};
  auto frames = PlayAll(r);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].first, 1);
  EXPECT_EQ(frames[1].first, 2);
}

// Only direction runs count toward Empty. Fifty frames of direction 0 with alternating buttons are
// still one direction run, and the first move right makes a second.
TEST(ReplayStreams, EmptyMeansAtMostOneDirectionRun) {
  cReplay r;
  EXPECT_TRUE(r.Empty());
  for (int i = 0; i < 50; ++i) r.RecordFrame(0, static_cast<std::uint16_t>(i & 1));
  EXPECT_TRUE(r.Empty());
  r.RecordFrame(2, 0);  // right
  EXPECT_FALSE(r.Empty());
}

// StartAttempt moves the current attempt into the previous slot whole and starts a fresh current
// one with the given snapshot and seed. Take is called twice per key here with the same results,
// so it leaves both slots in place.
TEST(ReplaySession, AttemptsRotate) {
  ReplaySession r;
  GameProgress first, second;
  first.lives = 3;
  second.lives = 2;
  r.StartAttempt(first, 111);
  r.current.replay.RecordFrame(2, 0);
  r.current.replay.RecordFrame(0, 1);
  r.StartAttempt(second, 222);
  // The attempt before is the previous one, whole; the new one is empty.
  EXPECT_EQ(r.Take(ReplayKey::kPrevious).replay.nSeed, 111);
  EXPECT_EQ(r.Take(ReplayKey::kPrevious).replay.dir.RunCount(), 2u);
  EXPECT_EQ(r.Take(ReplayKey::kPrevious).snapshot.lives, 3);
  EXPECT_EQ(r.Take(ReplayKey::kCurrent).replay.nSeed, 222);
  EXPECT_EQ(r.Take(ReplayKey::kCurrent).replay.dir.RunCount(), 0u);
  EXPECT_EQ(r.Take(ReplayKey::kCurrent).snapshot.lives, 2);
}

TEST(ReplayName, DefaultNames) {
  const platform::LocalTime at{2024, 1, 2, 2, 3, 4, 59};
  struct Case {
    const char* what;
    std::string key;
    StartPoint start;
    // The callback answers for one candidate name at a time. Candidates go on to " (2)" up to "
    // (999)", and when all are taken the result is an empty name.
    int taken;  // how many of the names tried first already exist
    std::string name;
  } cases[] = {
      {"start point", "data\\stg4\\c03.", {true, 5, 2}, 0, "user_data\\rpl4\\c03_c005_2__2024__01_02__03_04.rpl4_828"},
      {"no start point", "data\\stg4\\c03.", {}, 0, "user_data\\rpl4\\c03__2024__01_02__03_04.rpl4_828"},
      {"start values of four digits", "c03.", {true, 1234, 0}, 0, "user_data\\rpl4\\c03_c1234_0__2024__01_02__03_04.rpl4_828"},
      {"second save in the minute", "data\\stg4\\c03.", {}, 1, "user_data\\rpl4\\c03__2024__01_02__03_04 (2).rpl4_828"},
      {"third save in the minute", "data\\stg4\\c03.", {}, 2, "user_data\\rpl4\\c03__2024__01_02__03_04 (3).rpl4_828"},
      {"999th save in the minute", "data\\stg4\\c03.", {}, 998, "user_data\\rpl4\\c03__2024__01_02__03_04 (999).rpl4_828"},
      // The 1000th has no name left: " (999)" is never written over.
      {"1000th save in the minute", "data\\stg4\\c03.", {}, 999, ""},
      // "表" is 95 5C in Shift_JIS: its second byte is no separator.
      {"double-byte name", "data\\stg4\\\x95\x5C.", {}, 0, "user_data\\rpl4\\\x95\x5C__2024__01_02__03_04.rpl4_828"},
      {"key without a dot", "data\\stg4\\c03", {true, 5, 2}, 0, "user_data\\rpl4\\c03_c005_2__2024__01_02__03_04.rpl4_828"},
      {"empty key", "", {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameProgress p;
    // The folder and the trailing dot of the key are dropped. A start point adds _c with value1
    // padded to three digits, then _ and value2.
    p.stageFile = c.key;
    p.nStart[0] = c.start.enabled ? 1 : 0;
    p.nStart[1] = c.start.value1;
    p.nStart[2] = c.start.value2;
    std::vector<std::string> asked;
    // The lambda reports the first c.taken names it is asked about as existing, so the name
    // returned is candidate number taken + 1.
    std::string name = DefaultReplayName(p, at, [&](const std::string& n) {
      asked.push_back(n);
      return static_cast<int>(asked.size()) <= c.taken;
    });
    EXPECT_EQ(name, c.name);
  }
}

TEST_F(ReplayFileTest, RoundTripKeepsEveryPart) {
  ReplayFile f;
  f.stage = ReplayStage();
  f.replay = SomeReplay();
  f.progress.lives = 7;
  f.progress.stageFile = "data\\stg4\\Default.";
  RecordWriter out = OpenRecordFileWrite();
  WriteReplayBody(out, f);
  const std::string path = Put(out.Bytes());

  // LoadReplay fills two stages from the file, the one to play and the kept copy. Both must hold
  // the full block row.
  cStage stage, kept;
  cReplay replay;
  GameProgress progress;
  ASSERT_TRUE(LoadReplay(path, stage, kept, replay, progress)) << Report();
  EXPECT_EQ(stage.blocks.size(), 20u);
  EXPECT_EQ(kept.blocks.size(), 20u);
  EXPECT_EQ(kept.s.nMapWidth, 20);
  EXPECT_EQ(replay.nSeed, -123456);
  EXPECT_EQ(replay.dir.values, (std::vector<std::int16_t>{0, 2, 6}));
  EXPECT_EQ(replay.dir.runs, (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_EQ(replay.buttons.runs, (std::vector<std::int32_t>{5, 1}));
  EXPECT_EQ(progress.lives, 7);
  EXPECT_EQ(progress.stageFile, "data\\stg4\\Default.");

  // Written again, the same bytes.
  ReplayFile again;
  again.stage = stage;
  again.replay = replay;
  again.progress = progress;
  // Writing the loaded parts again must give the same bytes, so nothing is lost or reordered by a
  // load.
  RecordWriter out2 = OpenRecordFileWrite();
  WriteReplayBody(out2, again);
  EXPECT_EQ(out2.Bytes(), out.Bytes());
}

// SaveReplay mixes two stages. Map size and texts come from the kept copy, while blocks and
// character positions come from the stage in play. Each kind is changed only in inPlay to show
// which source wins.
TEST_F(ReplayFileTest, SavedStageTakesSettingsFromTheKeptCopyAndObjectsFromPlay) {
  cStage kept = ReplayStage();
  cStage inPlay = ReplayStage();
  inPlay.s.nMapWidth = 40;
  inPlay.texts[3].sText = "changed";
  inPlay.blocks.resize(3);
  inPlay.charas[0].x = 9;
  ASSERT_TRUE(SaveReplay("user_data\\rpl4\\a.rpl4_828", SomeReplay(), inPlay, kept, GameProgress()));
  cStage stage, keptOut;
  cReplay replay;
  GameProgress progress;
  ASSERT_TRUE(LoadReplay("user_data\\rpl4\\a.rpl4_828", stage, keptOut, replay, progress)) << Report();
  EXPECT_EQ(stage.s.nMapWidth, 20);
  EXPECT_EQ(stage.texts[3].sText, "");
  EXPECT_EQ(stage.blocks.size(), 3u);
  EXPECT_EQ(stage.charas[0].x, 9);
}

// A version 172 file holds no play record, so LoadReplay leaves progress as it was (42) while the
// stage and streams still load.
TEST_F(ReplayFileTest, Version172HasNoPlayRecord) {
  GameProgress unchanged;
  unchanged.lives = 42;
  const std::string path = Put(ReplayBytes(172, ReplayStage(), SomeReplay(), nullptr));
  cStage stage, kept;
  cReplay replay;
  GameProgress progress = unchanged;
  ASSERT_TRUE(LoadReplay(path, stage, kept, replay, progress)) << Report();
  EXPECT_EQ(progress.lives, 42);
  EXPECT_EQ(replay.dir.runs, (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_EQ(PlayAll(replay).size(), 6u);
  EXPECT_EQ(stage.blocks.size(), 20u);
}

// Every pass of a playback starts from the play record the first began
// with, though a pass may change it (a clear stores the hero's carried
// values): a current file's own record is read again, and for a file of
// version 172, which holds none, the one playback began with comes back.
TEST_F(ReplayFileTest, EveryPassStartsFromThePlayRecordPlaybackBeganWith) {
  // Progress() is shared game state. BeginPlayback sets it from the file's record (7), or keeps
  // what it was (42) for version 172. After a pass changes lives and adds carried heroes,
  // ReloadPlayback must restore exactly that starting record.
  for (int version : {172, 828}) {
    SCOPED_TRACE(version);
    GameProgress inFile;
    inFile.lives = 7;
    const std::string path = Put(ReplayBytes(version, ReplayStage(), SomeReplay(), version > 172 ? &inFile : nullptr));
    Progress() = GameProgress{};
    Progress().lives = 42;
    ASSERT_TRUE(BeginPlayback(path)) << Report();
    const int began = version > 172 ? 7 : 42;
    EXPECT_EQ(Progress().lives, began);
    Progress().lives = 1;
    Progress().heroStock.emplace_back();
    ASSERT_TRUE(ReloadPlayback()) << Report();
    EXPECT_EQ(Progress().lives, began);
    EXPECT_TRUE(Progress().heroStock.empty());
  }
}

TEST_F(ReplayFileTest, NewerDamagedAndShortFilesAreRefused) {
  GameProgress record;
  const std::string good = ReplayBytes(828, ReplayStage(), SomeReplay(), &record);
  cStage small = ReplayStage();
  // The version written by ReplayBytes plus the stage body after it span exactly the StageFile
  // size, so stageEnd is where the replay record begins.
  const std::size_t stageEnd = oldfiles::StageFile(small, 828).size();
  // Field count, seed, text count: then the count of direction values.
  const std::size_t dirCount = stageEnd + 12;

  std::string newer = good;
  newer[0] = '\x3D';  // 829
  std::string hugeCount = good;
  // Overwrites the four bytes of the direction value count with a huge count. The loader must
  // refuse it as damage in the replay record.
  for (int i = 0; i < 4; ++i) hugeCount[dirCount + i] = i == 3 ? '\x7F' : '\xFF';
  std::string noEnd = good;
  // Zeroing the stage's last byte removes its end value, which the report must name.
  noEnd[stageEnd - 1] = 0;
  const char* failed = "の読み込みに失敗しました！";
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
    const char* reason;  // the report line that says where
  } cases[] = {
      {"newer", newer, "ソフトより上位のバージョンのファイルは使用できません。", ""},
      {"huge count", hugeCount, failed, "replay"},
      {"stage without its end value", noEnd, failed, "end value"},
      {"cut in the stage", good.substr(0, stageEnd / 2), failed, "at byte"},
      {"cut in the streams", good.substr(0, dirCount + 6), failed, "replay"},
      {"cut in the play record", good.substr(0, good.size() - 20), failed, "play record"},
      {"header only", good.substr(0, 4), failed, "at byte"},
      {"empty", "", failed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Put(c.bytes);
    cStage stage, kept;
    // These values check that a refused load changes none of its outputs, however far reading got.
    stage.s.nMapWidth = 99;
    cReplay replay;
    replay.nSeed = 5;
    GameProgress progress;
    progress.lives = 3;
    // Only report text added by this load is searched, so a message from an earlier case cannot
    // satisfy this one. An empty reason matches any text.
    const std::size_t before = Report().size();
    EXPECT_FALSE(LoadReplay(path, stage, kept, replay, progress));
    const std::string added = Report().substr(before);
    EXPECT_NE(added.find(c.message), std::string::npos) << added;
    EXPECT_NE(added.find(c.reason), std::string::npos) << added;
    // Nothing of a refused file is taken.
    EXPECT_EQ(stage.s.nMapWidth, 99);
    EXPECT_EQ(replay.nSeed, 5);
    EXPECT_EQ(progress.lives, 3);
  }
  cStage stage, kept;
  cReplay replay;
  GameProgress progress;
  // A file that does not exist is refused as well.
  EXPECT_FALSE(LoadReplay((dir_ / "missing.rpl4_828").string(), stage, kept, replay, progress));
}
