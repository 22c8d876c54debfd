// Stages as JSON: a hand-written stage, and the round trip JSON -> file ->
// JSON -> file that the data tool's dump and build make.
#include <gtest/gtest.h>

#include "stage/StageJson.hpp"
#include "stage/StageVersionWriter.hpp"

namespace {

// Triggers, condition kinds, compare kinds and command kinds are written as names, and a pressed
// key as "押" in the eleventh entry, index 10; fields left out take their defaults.
const char* kHandWritten = R"({
  "settings": {"mapWidth": 20, "mapHeight": 15, "text": "はじめのステージ"},
  "blocks": [
    {"x": 0, "y": 14, "picture": 1},
    {"x": 1, "y": 14, "picture": 1, "hitKind": 1}
  ],
  "charas": [
    {"x": 2, "y": 13, "picture": 1, "side": 0, "flows": [
      {"nTrigger": "常時", "keys": [{"keys": ["", "", "", "", "", "", "", "", "", "", "押"]}],
       "cmds": [{"nKind": "ジャンプ", "params": [2, 0, 0, 0, 0]}]},
      {"nTrigger": "ダメージを受けた時",
       "conds": [{"kind": "コモン変数条件", "leftIndex": 3, "compare": "以上", "value": 5}],
       "cmds": [{"nKind": "効果音の再生", "params": [1]}, {"nKind": "ウエイト", "nUseTime": 10}]}
    ]}
  ]
})";

// Writes the stage as a current file, the bytes that the round trips below compare.
std::string FileOf(cStage& s) {
  RecordWriter out = OpenRecordFileWrite();
  s.WriteRecord(out);
  return out.Bytes();
}

}  // namespace

TEST(StageJson, HandWrittenStageBuildsAndDumpsTheSame) {
  cStage s;
  StageFromJson(StageJsonValue::parse(kHandWritten), s);
  ASSERT_EQ(s.blocks.size(), 2u);
  EXPECT_EQ(s.blocks[0].nHitKind, 1);  // a block starts as the empty template
  EXPECT_EQ(s.blocks[0].abBytes.size(), 11u);
  EXPECT_EQ(FindHero(s), 0);
  const cEdFlow& jump = s.charas[0].flows[0];
  // The two trigger names read as 0 and 1, the condition kind as 1 and "以上" as 2.
  EXPECT_EQ(jump.nTrigger, 0);
  EXPECT_EQ(jump.keyConds[0].abKeys[10], 1);
  EXPECT_EQ(jump.cmds[0].nKind, kCmdJump);
  const cEdFlow& hurt = s.charas[0].flows[1];
  EXPECT_EQ(hurt.nTrigger, 1);
  EXPECT_EQ(hurt.conds[0].nKind, 1);
  EXPECT_EQ(hurt.conds[0].nCompare, 2);
  EXPECT_EQ(hurt.cmds[1].nUseTime, 10);
  EXPECT_EQ(s.texts.size(), 1000u);

  // The built stage goes through a file and back, its dump must show the same names and text, and
  // building from the dump's text must give the same bytes.
  std::string file = FileOf(s);
  cStage read;
  ASSERT_TRUE(oldfiles::ReadStage(file, read));
  StageJsonValue dump = StageToJson(read);
  EXPECT_EQ(dump["charas"][0]["flows"][1]["nTrigger"], "ダメージを受けた時");
  EXPECT_EQ(dump["charas"][0]["flows"][1]["conds"][0]["compare"], "以上");
  EXPECT_EQ(dump["charas"][0]["flows"][0]["cmds"][0]["nKind"], "ジャンプ");
  EXPECT_EQ(dump["charas"][0]["flows"][0]["keys"][0]["keys"][10], "押");
  EXPECT_EQ(dump["settings"]["text"], "はじめのステージ");

  cStage rebuilt;
  StageFromJson(StageJsonValue::parse(dump.dump()), rebuilt);
  EXPECT_EQ(FirstDifference(FileOf(rebuilt), file), -1);
}

TEST(StageJson, EveryFieldSurvivesTheRoundTrip) {
  cStage s;
  s.s.dGravity = 0.1;  // not exact in binary
  s.s.nUnreadAfterCharaContact2[2] = -7;
  s.sText = std::string("\x81\x40\xff\x80", 4);  // not convertible both ways: kept as bytes
  cStageChara c;
  c.nMaxHp = 123456;
  c.flows.resize(1);
  cEdCmd shot;
  shot.nKind = kCmdShot;
  shot.shot = std::make_shared<cEdShot>();
  shot.shot->anMoveParam[2] = -3;
  // The shot data and the condition list are shared objects, and the change command carries nested
  // flows; the byte comparison checks that these survive JSON.
  shot.condList = std::make_shared<cCondList>();
  shot.condList->conds.resize(1);
  cEdCmd change;
  change.bItemCmd = 1;
  change.nKind = kItemKindFlowChange;
  change.aParams = {1, 2};
  change.flows.resize(1);
  c.flows[0].cmds = {shot, change};
  s.charaPalette.push_back(c);
  s.backgrounds[0].dRateX = 0.3;
  s.backgrounds[0].sPicture = "bmp\\back\\sky.bmp";
  std::string file = FileOf(s);

  cStage read;
  ASSERT_TRUE(oldfiles::ReadStage(file, read));
  cStage rebuilt;
  // The path is file -> stage -> JSON text -> stage -> file, and the two files must match.
  StageFromJson(StageJsonValue::parse(StageToJson(read).dump()), rebuilt);
  EXPECT_EQ(FirstDifference(FileOf(rebuilt), file), -1);
}

TEST(StageJson, BadJsonNamesThePlace) {
  struct Case {
    const char* json;
    const char* where;
  };
  const Case cases[] = {
      {R"({"charas": [{"flows": [{"cmds": [{"nKind": "とぶ"}]}]}]})", "charas[0].flows[0].cmds[0].nKind"},
      {R"({"blocks": [{"picture": 70000}]})", "blocks[0].picture"},
      {R"({"blocks": [{"pictur": 1}]})", "blocks[0]"},
      {R"({"settings": {"gravity": "heavy"}})", "settings.gravity"},
      {R"({"items": [{"flows": [{"cmds": [{"bItemCmd": 1, "nKind": "ジャンプ"}]}]}]})", "items[0].flows[0].cmds[0].nKind"},
      {R"({"stage": 1})", "stage"},
  };
  for (const auto& c : cases) {
    cStage s;
    try {
      StageFromJson(StageJsonValue::parse(c.json), s);
      ADD_FAILURE() << c.json;
    } catch (const StageJsonError& e) {
      // rfind with position 0 checks only the start of the message, so the path must begin it,
      // with any detail after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
}

TEST(StageJson, CommonPaletteRoundTrip) {
  cCommonPalette p;
  p.sName = "common";
  p.blocks = {cStageBlock::Empty(), cStageBlock::Empty()};
  p.blocks[1].nPicture = 4;
  p.charas = {cStageChara::Empty()};
  p.items = {cStageItem::Empty()};
  RecordWriter out = OpenRecordFileWrite();
  p.WriteRecord(out);
  cCommonPalette rebuilt;
  // The common palette goes through JSON only, and the writer's bytes before and after must match.
  CommonPaletteFromJson(StageJsonValue::parse(CommonPaletteToJson(p).dump()), rebuilt);
  RecordWriter again = OpenRecordFileWrite();
  rebuilt.WriteRecord(again);
  EXPECT_EQ(FirstDifference(again.Bytes(), out.Bytes()), -1);
}
