// tarvik-data: dump, build and upgrade on every kind of file, run as the real
// program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/DataFixtures.hpp"
#include "data/DatabaseRecords.hpp"
#include "stage/Stage.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using datatest::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {
class DataTool : public ::testing::Test {
 protected:
  testsupport::RunResult Tool(const std::vector<std::string>& args) {
    return testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), args);
  }
  // dump FILE, then build the JSON again: the bytes must come back.
  void ExpectRoundTrip(const fs::path& file, const std::string& kind = {}) {
    SCOPED_TRACE(file.string());
    fs::path json = dir_ / (file.filename().string() + ".json"), again = dir_ / (file.filename().string() + ".again");
    std::vector<std::string> args = {"dump", file.string(), "-o", json.string()};
    if (!kind.empty()) args.insert(args.end(), {"--kind", kind});
    auto r = Tool(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    r = Tool({"build", json.string(), again.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ReadFile(again), ReadFile(file));
  }
  // Builds `name` in the test folder from JSON, then round-trips it.
  void BuildAndRoundTrip(const std::string& name, const std::string& text) {
    fs::path json = dir_ / (name + ".in.json"), file = dir_ / name;
    WriteFile(json, text);
    auto r = Tool({"build", json.string(), file.string()});
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.out;
    ExpectRoundTrip(file);
  }
  testsupport::TempDir dir_;
};

TEST_F(DataTool, EveryFileOfTheDefaultProjectRoundTrips) {
  struct Folder {
    fs::path path;
    int files;
  };
  const Folder folders[] = {
      // System.dat, ten database files, the world map, the common palette, eleven stages and
      // five challenge copies
      {fs::path(testsupport::EnvPath("TARVIK_DEFAULT_GAME")) / "default", 29},
      // The record files the repository keeps as seeds of the record reader's fuzzing: the
      // database files, System.dat, Option.dat and a story slot
      {fs::path(testsupport::EnvPath("TARVIK_SOURCE")) / "fuzz" / "corpus" / "records", 13},
  };
  for (const Folder& folder : folders) {
    SCOPED_TRACE(folder.path.string());
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder.path))
      if (e.is_regular_file()) {
        ExpectRoundTrip(e.path());
        ++files;
      }
    EXPECT_EQ(files, folder.files);
  }
}

TEST_F(DataTool, PlayerFilesRoundTripWithTheirOwnKinds) {
  struct Json {
    const char* name;
    const char* json;
  };
  const Json cases[] = {
      {"Option.dat", R"({"kind":"Option","record":{"rankingName":"ＡＢＣ","volume":3}})"},
      {"Boot.dat", R"({"kind":"Boot","record":{"drawPath":0,"noLauncher":1}})"},
      {"Window.dat", R"({"kind":"Window","record":{"left":-5,"top":20,"width":640,"height":480,"maximized":0}})"},
      {"Story01.dat", R"({"kind":"GameProgress","record":{"lives":3,"saveTime":[2024,1,2,3,4,5,6,7],
         "stageRecords":[{"stageFile":"a.stg4_828","bestScore":9}],"switches":[1,0],"variables":[5]}})"},
      {"Challenge.dat", R"({"kind":"GameProgress","record":{"challengeRecords":[{"cleared":1,"bestScore":2}]}})"},
      // A kept hero carries the hero's placed character, flows included.
      {"Story02.dat", R"({"kind":"GameProgress","record":{"heroStock":[{"hp":4,
         "chara":{"x":7,"y":3,"maxHp":40,"flows":[{"cmds":[{"nKind":"ウエイト"}]}]}}]}})"},
      {"KeyConfig.dat", R"({"kind":"KeyConfig","entries":[{"source":8,"code":37},{"source":8,"code":39},
         {"source":8,"code":38},{"source":8,"code":40},{"source":8,"code":90},{"source":8,"code":88},
         {"source":8,"code":67},{"source":8,"code":86},{"source":0,"code":1},{"source":0,"code":2},
         {"source":0,"code":256},{"source":0,"code":512}],"count":12,"joysticks":1,"use":1})"},
  };
  for (const auto& c : cases) BuildAndRoundTrip(c.name, c.json);
  EXPECT_EQ(ReadFile(dir_ / "KeyConfig.dat").size(), 108u);
  // Option.dat: header, N = 4, four ints, M = 1, "ＡＢＣ" as six Shift_JIS bytes.
  EXPECT_EQ(ReadFile(dir_ / "Option.dat").size(), 4u + 4 + 16 + 4 + 4 + 7);
}

TEST_F(DataTool, TextsThatAreNotCleanShiftJisStayExact) {
  // 0x85 0x40 is no character; 0x83 0x5C ("ソ") hides a backslash byte.
  std::string odd = "a\x85\x40z", so = "\x83\x5C";
  fs::path file = dir_ / "Sound.dat";
  WriteFile(file, Bytes().I32(828).I32(1).I32(1).I32(0).I32(2).Text(odd).Text(so).str());
  ExpectRoundTrip(file);
  auto r = Tool({"dump", file.string()});
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["records"][0]["name"]["sjis"], "6185407a");
  EXPECT_EQ(j["records"][0]["file"], "ソ");
}

TEST_F(DataTool, BytesAfterTheLastRecordAreKept) {
  fs::path file = dir_ / "Boot.dat";
  WriteFile(file, Bytes().I32(828).I32(2).I32(1).I32(0).I32(0).Raw("\xde\xad", 2).str());
  ExpectRoundTrip(file);
  auto j = nlohmann::json::parse(Tool({"dump", file.string()}).out);
  EXPECT_EQ(j["trailing"], "dead");
}

TEST_F(DataTool, DamagedFilesNameTheFileTheRecordAndTheOffset) {
  fs::path file = dir_ / "Picture.dat";
  WriteFile(file, Bytes().I32(828).I32(2).I32(1).I32(0).I32(2).Text("a").Text("b").I32(1).I32(0).I32(2).I32(0).str());
  auto r = Tool({"dump", file.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Picture.dat: record 1: text length 0 at byte 44"), std::string::npos) << r.out;

  WriteFile(file, Bytes().I32(829).I32(0).str());
  r = Tool({"dump", file.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("version 829 is newer"), std::string::npos) << r.out;

  r = Tool({"dump", (dir_ / "unknown.bin").string()});
  EXPECT_EQ(r.exitCode, 1);
  WriteFile(dir_ / "bad.json", R"({"kind":"Boot","record":{"drawPath":1,"typo":2}})");
  r = Tool({"build", (dir_ / "bad.json").string(), (dir_ / "x.dat").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("unknown field \"typo\""), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "x.dat"));
}

TEST_F(DataTool, UpgradeWritesTheCurrentVersion) {
  // A Bgm.dat of version 150: name and file only.
  fs::path old = dir_ / "old.dat", now = dir_ / "Bgm.dat";
  WriteFile(old, Bytes().I32(150).I32(1).I32(0).I32(2).Text("title").Text("Title.mid").str());
  auto r = Tool({"upgrade", "--kind", "Bgm", old.string(), now.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Header, K, N = 2 (flag word, play parameter), M = 2 texts.
  EXPECT_EQ(ReadFile(now), Bytes().I32(828).I32(1).I32(2).I32(0).I32(100).I32(2).Text("title").Text("Title.mid").str());
}

TEST_F(DataTool, WorldMapAndRankingsRoundTrip) {
  struct Json {
    const char* name;
    const char* json;
  };
  const Json cases[] = {
      {"WorldMap.dat", R"({"kind":"WorldMap","record":{"width":2,"height":1,"pitch":2,"pitchShift":1,
         "backPictureFile":"map.bmp","terrains":[{"blocked":1,"name":"山"}],"tiles":[0,0],
         "points":[{"x":1,"name":"村","entries":[{"kind":0,"stage":3,"requiredScore":9,"start1":5,
           "caption":"ステージ","stageFile":"data\\stg4\\s.stg4"},{"kind":2}]}],"points2":[{"entries":[]}]}})"},
      {"c03.rkg", R"({"kind":"Ranking","record":{"tables":[{"higherBetter":0,
         "entries":[{"used":1,"name":"ＡＢＣ","value":2999},{"used":0}]},{"entries":[]}]}})"},
  };
  for (const auto& c : cases) BuildAndRoundTrip(c.name, c.json);
  // Ranking: header, N = M = 0, two tables; the first: N = 1, the flag, M = 0,
  // two entries of N = 2 and M = 1.
  EXPECT_EQ(ReadFile(dir_ / "c03.rkg"), Bytes()
                                            .I32(828).I32(0).I32(0).I32(2)
                                            .I32(1).I32(0).I32(0).I32(2)
                                            .I32(2).I32(1).I32(2999).I32(1).Text("\x82\x60\x82\x61\x82\x62")
                                            .I32(2).I32(0).I32(0).I32(1).I32(1)
                                            .I32(1).I32(1).I32(0).I32(0)
                                            .str());
}

TEST_F(DataTool, OldWorldMapsUpgradeToTheTenFixedTerrains) {
  // Version 208: one terrain, no points; entries of that version would lack
  // the required score and the start-point data.
  fs::path old = dir_ / "old.dat", now = dir_ / "WorldMap.dat";
  WriteFile(old, Bytes().I32(208).I32(8).I32(1).I32(1).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(2).I32(1)
                     .I32(1).I32(1).I32(3).I32(0).I32(0).I32(0).I32(2).I32(1).I32(1).I32(1).I32(0).I32(0).I32(0)
                     .str());
  auto r = Tool({"upgrade", "--kind", "WorldMap", old.string(), now.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto j = nlohmann::json::parse(Tool({"dump", now.string()}).out);
  EXPECT_EQ(j["version"], 828);
  ASSERT_EQ(j["record"]["terrains"].size(), 10u);
  EXPECT_EQ(j["record"]["terrains"][4]["name"], "移動不可");
  EXPECT_EQ(j["record"]["terrains"][5]["blocked"], 0);
  EXPECT_EQ(j["record"]["terrains"][9]["picture"], 9);
}

TEST_F(DataTool, DumpShowsWhatIsStoredAndAsLoadedWhatThePlayerHolds) {
  // A stage whose palette entry 0 is not empty and whose block names a stage
  // palette entry that does not exist: the player resets the one and clears
  // the other.
  cStage s;
  s.blockPalette[0].nPicture = 7;
  s.blocks.resize(1);
  s.blocks[0].ref = {kPaletteStage, 9};
  RecordWriter out = OpenRecordFileWrite();
  s.WriteRecord(out);
  fs::path stage = dir_ / "Repair.stg4_000";
  WriteFile(stage, out.Bytes());
  ExpectRoundTrip(stage);
  auto stored = nlohmann::json::parse(Tool({"dump", stage.string()}).out);
  EXPECT_EQ(stored["stage"]["blockPalette"][0]["picture"], 7);
  EXPECT_EQ(stored["stage"]["blocks"][0]["paletteKind"], static_cast<int>(kPaletteStage));
  EXPECT_EQ(stored["stage"]["blocks"][0]["paletteIndex"], 9);

  fs::path game = dir_ / "game";
  testsupport::CopyDefaultGame(game);
  auto r = Tool({"dump", "--as-loaded", "--game-dir", game.string(), stage.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto loaded = nlohmann::json::parse(r.out);
  EXPECT_EQ(loaded["stage"]["blockPalette"][0]["picture"], 0);
  EXPECT_EQ(loaded["stage"]["blocks"][0]["paletteKind"], static_cast<int>(kPaletteNone));
  EXPECT_EQ(loaded["stage"]["blocks"][0]["paletteIndex"], 0);

  // Entry 0 of the character effects, and a window off a 800x600 screen.
  fs::path effects = dir_ / "CharaEffect.dat";
  std::vector<CharaEffect> list(1);
  list[0].nKind = 3;
  RecordWriter listOut = OpenRecordFileWrite();
  WriteCountedList(listOut, list);
  WriteFile(effects, listOut.Bytes());
  ExpectRoundTrip(effects);
  EXPECT_EQ(nlohmann::json::parse(Tool({"dump", effects.string()}).out)["records"][0]["kind"], 3);
  r = Tool({"dump", "--as-loaded", "--game-dir", game.string(), effects.string()});
  EXPECT_EQ(nlohmann::json::parse(r.out)["records"][0]["kind"], 0) << r.out;
  fs::path window = dir_ / "Window.dat";
  WriteFile(window, Bytes().I32(828).I32(5).I32(900).I32(-20).I32(640).I32(480).I32(0).I32(0).str());
  ExpectRoundTrip(window);
  r = Tool({"dump", "--as-loaded", "--screen", "800x600", window.string()});
  auto w = nlohmann::json::parse(r.out)["record"];
  EXPECT_EQ(w["left"], 800) << r.out;
  EXPECT_EQ(w["top"], 0);
}

// A file that ends early is read as the player reads it, in both views: what
// it holds, the rest as the record's defaults (a list keeps the count it
// announces), and the player's report line on the standard error.
TEST_F(DataTool, ShortFilesReadAsThePlayerReadsThem) {
  fs::path game = dir_ / "game";
  testsupport::CopyDefaultGame(game);
  // Option.dat cut after its second int; Sound.dat announcing 3 entries and
  // holding 1.
  WriteFile(dir_ / "Option.dat", Bytes().I32(828).I32(4).I32(5).I32(0).str());
  WriteFile(dir_ / "Sound.dat", Bytes().I32(828).I32(3).I32(1).I32(0).I32(2).Text("s").Text("s.wav").str());
  for (const bool asLoaded : {false, true}) {
    SCOPED_TRACE(asLoaded ? "as loaded" : "as stored");
    for (const char* name : {"Option.dat", "Sound.dat"}) {
      std::vector<std::string> args = {"dump", (dir_ / name).string(), "-o", (dir_ / "out.json").string()};
      if (asLoaded) args.insert(args.end(), {"--as-loaded", "--game-dir", game.string()});
      auto r = Tool(args);
      ASSERT_EQ(r.exitCode, 0) << name << ": " << r.out;
      EXPECT_NE(r.out.find(std::string(name) + ": the file ends at byte " + (name[0] == 'O' ? "16" : "36")),
                std::string::npos)
          << r.out;
      auto j = nlohmann::json::parse(ReadFile(dir_ / "out.json"));
      if (name[0] == 'O') {
        EXPECT_EQ(j["record"]["colorSet"], 5);
        EXPECT_EQ(j["record"]["music"], 0);
        EXPECT_EQ(j["record"]["volume"], 7);
        EXPECT_EQ(j["record"]["rankingName"], "aaa");
      } else {
        ASSERT_EQ(j["records"].size(), 3u);
        EXPECT_EQ(j["records"][0]["file"], "s.wav");
        EXPECT_EQ(j["records"][2]["file"], "");
      }
    }
  }
  // A stage that ends early stays damaged, as the player refuses it.
  const std::string stage = ReadFile(game / "default" / "stg4" / "Default.stg4_000");
  WriteFile(dir_ / "Cut.stg4_000", stage.substr(0, stage.size() / 2));
  auto r = Tool({"dump", (dir_ / "Cut.stg4_000").string()});
  EXPECT_EQ(r.exitCode, 1) << r.out;
}

// The as-loaded view holds what the player holds: a story slot's map
// position off the game's world map goes to the map's start, and a text is
// cut at its first NUL and loses its carriage returns.
TEST_F(DataTool, TheAsLoadedViewAppliesEveryLoadRuleOfThePlayer) {
  fs::path game = dir_ / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::EditDataFile(game / "data" / "WorldMap.dat", [](nlohmann::json& j) {
    j["record"]["startX"] = 3;
    j["record"]["startY"] = 2;
  });
  // A position far outside the default map.
  BuildAndRoundTrip("Story01.dat", R"({"kind":"GameProgress","record":{"mapX":1000,"mapY":1000}})");
  fs::path option = dir_ / "Option.dat";
  WriteFile(option, Bytes().I32(828).I32(4).I32(0).I32(1).I32(7).I32(0).I32(1).I32(7).Raw("a\r\nb\0c\0", 7).str());
  ExpectRoundTrip(option);
  auto dump = [&](const fs::path& file, bool asLoaded) {
    std::vector<std::string> args = {"dump", file.string()};
    if (asLoaded) args.insert(args.end(), {"--as-loaded", "--game-dir", game.string()});
    auto r = Tool(args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return nlohmann::json::parse(r.out)["record"];
  };
  EXPECT_EQ(dump(dir_ / "Story01.dat", false)["mapX"], 1000);
  const auto story = dump(dir_ / "Story01.dat", true);
  EXPECT_EQ(story["mapX"], 3);
  EXPECT_EQ(story["mapY"], 2);
  EXPECT_NE(dump(option, false)["rankingName"], "a\nb");
  EXPECT_EQ(dump(option, true)["rankingName"], "a\nb");
}

// A common palette whose base body stores no text (no field blocks, no
// texts) comes back byte for byte, as one whose body stores an empty name.
TEST_F(DataTool, ACommonPaletteWithoutAStoredNameRoundTrips) {
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"no text", Bytes().I32(0).I32(0).str()},
      {"an empty name", Bytes().I32(0).I32(1).I32(1).str()},
      {"a name", Bytes().I32(0).I32(1).Text("pal").str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir_ / "CommonPalette.cplt4";
    WriteFile(file, Bytes().I32(828).Append(c.body).I32(0).I32(0).I32(0).str());
    ExpectRoundTrip(file);
  }
}

TEST_F(DataTool, TextsWithBytesAfterANulComeBackWhole) {
  fs::path file = dir_ / "Option.dat";
  WriteFile(file, Bytes().I32(828).I32(4).I32(0).I32(1).I32(7).I32(0).I32(1).I32(6).Raw("ab\0cd\0", 6).str());
  ExpectRoundTrip(file);
}
}  // namespace
