// The real program on game folders with damaged, huge, short and
// Japanese-named files: each run ends in order with a short report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DataFixtures.hpp"
#include "core/Text.hpp"
#include "data/DatabaseRecords.hpp"
#include "stage/Stage.hpp"

namespace {

using datatest::Bytes;
using testsupport::ReadFile;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

// Holds one run: the exit code, the printed output, the text of Report_Game.txt, and the parsed
// state dump. The dump stays a null JSON value when the program wrote no state.json, so a lookup
// such as state["frames"] then compares unequal to any number.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string report;
  nlohmann::json state;
};

// Runs the program headless for three frames on the given game folder, with the state dumped into
// that folder. The extra arguments go after the fixed ones, and the report is read whatever the
// exit code was.
ProgramRun Start(const TempDir& dir, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", "3", "--game-dir", dir.path().string(),
                                   "--dump-state", (dir / "state.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = RunTarvik(args, 30);
  ProgramRun run{r.exitCode, r.out, ReadFile(dir / "Report_Game.txt"), {}};
  // The dump is parsed only when the file exists; a dump that is not valid JSON throws here and
  // ends the test.
  if (std::filesystem::exists(dir / "state.json")) run.state = nlohmann::json::parse(ReadFile(dir / "state.json"));
  return run;
}

// Starts from the default game and then overwrites System.ini. Tests that pass their own text put
// a FreeStage line before the closing Exit line.
void MakeGame(const TempDir& dir, const std::string& ini = "WindowMode=1\nExit\n") {
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", ini);
}

// Resumes the search one byte past each match, so overlapping matches are counted: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A sparse file of the given size whose first and last bytes are given.
void MakeSparse(const std::filesystem::path& p, std::uint64_t size, const std::string& head,
                const std::string& tail = {}) {
  WriteFile(p, head);
  // Growing the file with truncate leaves a hole that reads as zeros, so a file of hundreds of
  // gigabytes takes almost no disk space. For example, a 200 GiB file with a 4-byte tail is cut to
  // 214748364796 bytes here, and the append below brings it to 214748364800. A head longer than
  // size minus the tail would be cut short instead.
  ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(size - tail.size())), 0);
  if (!tail.empty()) {
    // Append mode writes the tail after the hole, at the very end of the file.
    FILE* f = std::fopen(p.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fclose(f);
  }
}

// The file claims the largest int32 block count but holds only 4 MiB of zeros after the header.
// The run must still end normally, and the damage must be reported once rather than once per
// block.
TEST(GameFilesRun, AnOptionFileWithAnEndlessBlockCountIsReportedOnce) {
  TempDir dir;
  MakeGame(dir);
  // 4 << 20 is 4194304 zero bytes after the version and the block count.
  WriteFile(dir / "user_data/Option.dat", Bytes().I32(828).I32(0x7fffffff).str() + std::string(4 << 20, '\0'));
  ProgramRun run = Start(dir);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Count(run.report, "err V["), 1) << run.report.substr(0, 2000);
  EXPECT_EQ(Count(run.report, "Option.dat"), 2) << run.report.substr(0, 2000);  // the damage, and where the file ended
  // The report size limit checks that reading to the end did not print one line per block.
  EXPECT_LT(run.report.size(), 20000u);
}

TEST(GameFilesRun, HugeFilesAreRefusedWithAMessage) {
  {
    SCOPED_TRACE("a 200 GB stage with a valid header and end value");
    TempDir dir;
    // FreeStage names Huge.stg4, while the file on disk carries the _000 suffix that the report
    // names.
    MakeGame(dir, "WindowMode=1\nFreeStage=data\\stg4\\Huge.stg4\nExit\n");
    // 200ull << 30 is 214748364800, the byte count that the refusal line must show. The header and
    // the end value are valid, so only the size can be the reason for the refusal.
    MakeSparse(dir / "data/stg4/Huge.stg4_000", 200ull << 30, Bytes().I32(828).str(), Bytes().I32(END_MARKER).str());
    ProgramRun run = Start(dir);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line : {"data/stg4/Huge.stg4_000: refused: 214748364800 bytes, more than a stage file may have",
                             "ステージファイル data\\stg4\\Huge.stg4_000 の読み込みに失敗しました！"})
      EXPECT_NE(run.report.find(line), std::string::npos) << line << "\n" << run.report;
    // No bad_alloc may appear in the output: the size must be refused without failing an
    // allocation.
    EXPECT_EQ(run.out.find("bad_alloc"), std::string::npos) << run.out;
    EXPECT_EQ(run.state["stage"]["loaded"], false);
  }
  {
    SCOPED_TRACE("a 1 TB sound");
    TempDir dir;
    MakeGame(dir);
    // 1ull << 40 is 1099511627776, the count in the expected refusal line.
    MakeSparse(dir / "wave/Decide.wav", 1ull << 40, "RIFF");
    ProgramRun run = Start(dir, {"--audio-out", (dir / "out.wav").string(), "--send-at", "2:1029:1"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The refused sound must not stop the run before its third frame.
    EXPECT_EQ(run.state["frames"], 3);
    const char* line = "wave/Decide.wav: refused: 1099511627776 bytes, more than a wave file may have";
    EXPECT_NE(run.report.find(line), std::string::npos) << run.report;
  }
  {
    SCOPED_TRACE("a 17 MiB MIDI piece, asked for as stage music");
    TempDir dir;
    MakeGame(dir);
    // 17 << 20 is 17825792 bytes, the size that the refusal line quotes.
    MakeSparse(dir / "bgm/Title.mid", 17 << 20, "MThd");
    ProgramRun run = Start(dir, {"--audio-out", (dir / "out.wav").string(), "--send-at", "2:1030:4:1"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.state["frames"], 3);
    // Asked for twice, by the title scene's music and by the message: each
    // request is refused once.
    for (const char* line : {"bgm/Title.mid: refused: 17825792 bytes, more than a MIDI file may have",
                             "Midi bgm\\Title.mid Create ファイルが開けません"})
      EXPECT_EQ(Count(run.report, line), 2) << line << "\n" << run.report;
  }
}

TEST(GameFilesRun, ADatabaseListCutShortStartsWithDefaultsForTheRest) {
  TempDir dir;
  MakeGame(dir);
  std::vector<SoundEntry> one(1);
  RecordWriter out = OpenRecordFileWrite();
  WriteCountedList(out, one);
  // The written list holds one entry. Bytes 4 to 7, right after the version, hold its count.
  std::string file = out.Bytes();
  file.replace(4, 4, Bytes().I32(3).str());  // announces 3 entries
  WriteFile(dir / "data/database/Sound.dat", file);
  ProgramRun run = Start(dir);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.state["frames"], 3);
  // The report must name the true file size as the byte where the data ended, and do so once.
  const std::string line = "data\\database\\Sound.dat: the file ends at byte " + std::to_string(file.size());
  EXPECT_EQ(Count(run.report, line), 1) << run.report;
}

TEST(GameFilesRun, NamesWithA5CTrailByteLoadInBothSpellings) {
  const std::string name = "ソ表能";  // each ends in the byte 0x5C
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "stored as Shift_JIS bytes" : "stored as UTF-8");
    // Gives the name in the spelling used on disk for this pass: raw Shift_JIS bytes or UTF-8.
    auto onDisk = [&](const std::string& utf8) { return raw ? Utf8ToSjis(utf8) : utf8; };
    TempDir dir;
    MakeGame(dir, "WindowMode=1\nFreeStage=" + Utf8ToSjis("data\\stg4\\" + name + ".stg4") + "\nExit\n");
    // The stage's second background layer is a picture of such a name.
    std::filesystem::rename(dir / "bmp/back/Hills.bmp", dir / "bmp/back" / onDisk(name + ".bmp"));
    // The ASSERT inside the lambda only leaves the lambda. It checks that the default stage's
    // second layer really uses Hills.bmp before that reference is renamed.
    testsupport::EditDataFile(dir / "data/stg4/Default.stg4_000", [&](nlohmann::json& j) {
      auto& layers = j["stage"]["backgrounds"];
      ASSERT_EQ(layers.at(1)["picture"], "Hills.bmp");
      layers[1]["picture"] = name + ".bmp";
    });
    std::filesystem::rename(dir / "data/stg4/Default.stg4_000", dir / "data/stg4" / onDisk(name + ".stg4_000"));
    // A project sound in a folder and file of such names.
    std::filesystem::create_directories(dir / "wave" / onDisk("表"));
    std::filesystem::copy_file(dir / "wave/Decide.wav", dir / "wave" / onDisk("表") / onDisk(name + ".wav"));
    // Entry 0 keeps its defaults; entry 1 points, in Shift_JIS with backslashes, at the copied
    // sound in the renamed folder.
    std::vector<SoundEntry> sounds(2);
    sounds[1].file = Utf8ToSjis("wave\\表\\" + name + ".wav");
    RecordWriter out = OpenRecordFileWrite();
    WriteCountedList(out, sounds);
    WriteFile(dir / "data/database/Sound.dat", out.Bytes());

    ProgramRun run = Start(dir, {"--audio-out", (dir / "out.wav").string()});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.state["stage"]["loaded"], true) << run.report;
    EXPECT_EQ(run.state["stage"]["path"], "data\\stg4\\" + name + ".stg4_000");
    // Both the stage and the picture failure messages must be absent, and so must any size
    // refusal.
    EXPECT_EQ(run.report.find("読み込みに失敗"), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("読み込み失敗"), std::string::npos) << run.report;  // the background picture
    EXPECT_EQ(run.report.find("refused"), std::string::npos) << run.report;
  }
}

}  // namespace
