// tarvik-data check, run as the real program over game folders: the default
// game, and a copy of it that holds one fault of each kind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::WriteFile;

namespace {

struct CheckRun {
  int status = -1;
  json report;
};

CheckRun Check(const fs::path& game) {
  auto r = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), {"check", game.string(), "--json"});
  CheckRun run;
  run.status = r.exitCode;
  try {
    run.report = json::parse(r.out);
  } catch (const json::exception&) {
    ADD_FAILURE() << "not JSON: " << r.out;
  }
  return run;
}

std::string Listed(const json& findings) {
  std::string text;
  for (const auto& f : findings)
    text += f["severity"].get<std::string>() + " " + f["kind"].get<std::string>() + " | " +
            f["file"].get<std::string>() + " | " + f["record"].get<std::string>() + " | " +
            f["field"].get<std::string>() + " | " + f["message"].get<std::string>() + "\n";
  return text;
}

// The first file of the folder whose name starts with `prefix`.
fs::path FileStartingWith(const fs::path& dir, const std::string& prefix) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path();
  ADD_FAILURE() << "no " << prefix << "* in " << dir;
  return {};
}

TEST(DataCheck, TheDefaultGameChecksClean) {
  testsupport::TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  CheckRun run = Check(dir.path());
  EXPECT_EQ(run.status, 0) << Listed(run.report["findings"]);
  EXPECT_EQ(run.report["errors"], 0);
  EXPECT_EQ(run.report["warnings"], 0);
}

TEST(DataCheck, FindsOneFaultOfEachKindWhereItIsReferred) {
  testsupport::TempDir dir;
  const fs::path game = dir / "game";
  testsupport::CopyDefaultGame(game);
  const fs::path database = game / "data" / "database";

  // Database entries naming a missing picture and a sound too large for the player.
  std::size_t picture = 0, sound = 0;
  testsupport::EditDataFile(database / "Picture.dat", [&](json& j) {
    j["records"].push_back({{"name", "Gone"}, {"file", "bmp\\picture\\Nothing.bmp"}, {"flags", 0}});
    picture = j["records"].size() - 1;
  });
  testsupport::EditDataFile(database / "Sound.dat", [&](json& j) {
    j["records"].push_back({{"name", "Big"}, {"file", "wave\\Big.wav"}, {"flags", 0}});
    sound = j["records"].size() - 1;
  });
  WriteFile(game / "wave" / "Big.wav", "");
  ASSERT_EQ(::truncate((game / "wave" / "Big.wav").c_str(), 1ll << 36), 0);
  // Standard pictures: one spelled in another case on disk, one a link out of
  // the folder, one a FIFO, one not a bitmap.
  fs::rename(game / "bmp" / "Block.bmp", game / "bmp" / "BLOCK.BMP");
  WriteFile(dir / "outside.bmp", testsupport::ReadFile(game / "bmp" / "Item.bmp"));
  fs::remove(game / "bmp" / "Item.bmp");
  fs::create_symlink(dir / "outside.bmp", game / "bmp" / "Item.bmp");
  fs::remove(game / "bmp" / "Mark.bmp");
  ASSERT_EQ(::mkfifo((game / "bmp" / "Mark.bmp").c_str(), 0600), 0);
  WriteFile(game / "bmp" / "Shot.bmp", "\x89PNG\r\n\x1a\n not a bitmap");
  // Names that do not travel; nothing refers to them either.
  WriteFile(game / "bmp" / "picture" / "\xF0\x9F\x98\x80.bmp", "x");  // an emoji: no Shift_JIS for it
  WriteFile(game / "bmp" / "picture" / "ソ.bmp", "x");                // ソ is 0x83 0x5C
  // A stage nobody names.
  const fs::path stage = FileStartingWith(game / "data" / "stg4", "c01-1.stg4_");
  fs::copy_file(stage, game / "data" / "stg4" / "Spare.stg4_000");
  // Flows of challenge stage 1's first character: a picture index past the
  // list, a loop the player cuts, a code text with an error, a clear that
  // names a stage file that is not there.
  std::size_t first = 0;
  testsupport::EditDataFile(stage, [&](json& j) {
    json& flows = j["stage"]["charas"][0]["flows"];
    first = flows.size();
    for (const json& added : json::parse(R"([
          {"cmds": [{"nKind": "ピクチャーの表示", "params": [999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}]},
          {"cmds": [{"nKind": "ループ", "params": [30000, 1]}, {"nKind": "ウエイト", "params": []}]},
          {"cmds": [{"nKind": "コードの実行", "sText": "my.v1 = 1 / 0", "params": []}]},
          {"cmds": [{"nKind": "ステージクリア", "sText": "data\\stg4\\Nowhere", "params": [2, 0, 0, 0, 0, 0, 0, 0, 0]}]}
        ])"))
      flows.push_back(added);
  });
  const std::string stageFile = "data\\stg4\\" + stage.filename().string();
  const std::string flow = "stage.charas[0].flows[";
  auto flowAt = [&](std::size_t n) { return flow + std::to_string(first + n) + "]"; };

  struct Expected {
    const char* severity;
    const char* kind;
    std::string file, record, field;
  };
  const Expected expected[] = {
      {"error", "missing", "data\\database\\Picture.dat", "records[" + std::to_string(picture) + "]", "file"},
      {"error", "refused", "data\\database\\Sound.dat", "records[" + std::to_string(sound) + "]", "file"},
      {"warning", "spelling", "(the player)", "standard pictures", "bmp\\Block.bmp"},
      {"error", "refused", "(the player)", "standard pictures", "bmp\\Item.bmp"},
      {"error", "refused", "(the player)", "standard pictures", "bmp\\Mark.bmp"},
      {"error", "damaged", "(the player)", "standard pictures", "bmp\\Shot.bmp"},
      {"warning", "name", "bmp/picture/\xF0\x9F\x98\x80.bmp", "", ""},
      {"warning", "name-5c", "bmp/picture/ソ.bmp", "", ""},
      {"info", "unused", "bmp/picture/ソ.bmp", "", ""},
      {"info", "unused", "data/stg4/Spare.stg4", "", ""},
      {"warning", "load-rule", stageFile, flowAt(0) + ".cmds[0]", "params[0]"},
      {"warning", "loop-cut", stageFile, flowAt(1), "cmds"},
      {"error", "code", stageFile, flowAt(2) + ".cmds[0]", "sText"},
      {"warning", "missing", stageFile, flowAt(3) + ".cmds[0]", "sText"},
  };
  CheckRun run = Check(game);
  EXPECT_EQ(run.status, 2);
  const json& findings = run.report["findings"];
  for (const Expected& e : expected) {
    bool found = false;
    for (const auto& f : findings)
      found = found || (f["severity"] == e.severity && f["kind"] == e.kind && f["file"] == e.file &&
                        f["record"] == e.record && f["field"] == e.field);
    EXPECT_TRUE(found) << e.severity << " " << e.kind << " | " << e.file << " | " << e.record << " | " << e.field
                       << "\nfound:\n"
                       << Listed(findings);
  }
  // Each fault is found once, and nothing else is wrong with the copy.
  EXPECT_EQ(run.report["errors"], 6) << Listed(findings);
  EXPECT_EQ(run.report["warnings"], 6) << Listed(findings);
}

}  // namespace
