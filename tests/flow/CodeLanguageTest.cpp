// The code language of "コードの実行" over a small fake play: values of
// expressions, assignments with their clamps and play hooks, and faulty texts
// with their messages.
#include <gtest/gtest.h>

#include "flow/code/CodeRun.hpp"
#include "support/FakeCodeValues.hpp"

namespace {

constexpr CodeChara kSelf = 1, kOther = 2, kHero = 3;

// The executing character 1, character 2 in target slot 1, the hero 3 also
// in target slot 2; slots 3 and 4 are empty.
struct CodeLanguage : testing::Test {
  FakeCodeValues play;

  void SetUp() override {
    play = FakeCodeValues{};
    play.slots = {{CodeObject::My, kSelf}, {CodeObject::Target1, kOther}, {CodeObject::Target2, kHero},
                  {CodeObject::Hero, kHero}};
    const int32_t self[] = {1, 2, 3, 4, 5, 6, 7, 8, 50, 20, 100, 30, 5, 3, 12, 9, 77, -4, 15, 6, 40, 250};
    for (int i = 0; i < FakeCodeValues::kStatCount; ++i) play.charas[kSelf][i] = self[i];
    play.At(kOther, CharaStat::V1) = -11;
    play.At(kOther, CharaStat::Hp) = 40;
    play.At(kOther, CharaStat::MaxHp) = 80;
    play.At(kOther, CharaStat::Sight) = 4;
    play.At(kHero, CharaStat::Hp) = 10;
    play.At(kHero, CharaStat::MaxHp) = 10;
    play.At(kHero, CharaStat::Sight) = 7;
    play.system = {120, -3, 2, 5000, 3};
    play.common = {{0, 21}, {3, 4}, {12, 13}};
    play.stage = {{0, 17}, {5, -6}};
    play.randoms = {10};
  }

  int32_t Value(const std::string& text) {
    CodeOutcome outcome = RunCode(text, play);
    EXPECT_FALSE(outcome.fault) << text << ": " << outcome.fault->message;
    return outcome.value;
  }
};

struct Case {
  const char* text;
  int32_t value;
};

TEST_F(CodeLanguage, ExpressionValues) {
  const Case cases[] = {
      // precedence and association
      {"1 + 2 * 3", 7}, {"2 * 3 + 1", 7}, {"10 - 4 - 3", 3}, {"100 / 10 / 5", 2}, {"2 + 9 % 4 * 3", 5},
      {"8 - 2 + 1", 7},
      // integer arithmetic: truncation, remainder sign, wrap-around
      {"7 % 4", 3}, {"-7 % 3", -1}, {"7 % -3", 1}, {"-7 / 2", -3}, {"2147483647 + 1", -2147483648},
      {"-2147483648 - 1", 2147483647}, {"65536 * 65536", 0}, {"-2147483648 / -1", -2147483648},
      {"-2147483648 % -1", 0},
      // parentheses: only where they begin a token
      {"5 * (2 + 1)", 15}, {"(2 + 3) * (4 - 1)", 15}, {"((1 + 1) * 2)", 4}, {"(7)", 7}, {"()", 0},
      {"5 - (0 - 3)", 8}, {"5*(2+1)", 5}, {"(1)(2)", 1}, {"foo(3)", 0}, {"-(3)", 0},
      // constants
      {"", 0}, {"   ", 0}, {"+8", 8}, {"12abc", 12}, {"x", 0}, {"rand", 0}, {"\n5", 5},
      {"99999999999", 2147483647}, {"-99999999999", -2147483648}, {"V1", 0},
      // operands without operators between them
      {"1 2", 0}, {"1 + 1 5", 2}, {"5 1 + 1", 2},
      // variables
      {"C3", 4}, {"C12", 13}, {"C", 21}, {"C+3", 4}, {"S5", -6}, {"Score", 17}, {"sys.C3", 4}, {"tg1.S5", -6},
      {"C3 * S5", -24},
      // statuses of the executing character, with and without "my."
      {"v1", 1}, {"v8", 8}, {"my.v5", 5}, {"hp", 50}, {"sp", 20}, {"mhp", 100}, {"msp", 30}, {"cid", 5},
      {"z", 3}, {"mark", 12}, {"sight", 9}, {"power", 77}, {"imp", -4}, {"def", 15}, {"impd", 6},
      {"stop", 40}, {"getsc", 250},
      // other objects
      {"tg.hp", 40}, {"tg1.v1", -11}, {"tg2.hp", 10}, {"pl.sight", 7}, {"tg1. hp", 40}, {"my.tg1.hp", 40},
      // system values, with any object or none
      {"time", 120}, {"sys.time", 120}, {"my.time", 120}, {"scrlx", -3}, {"scrly", 2}, {"score", 5000},
      {"life", 3}, {"sys.score + 1", 5001},
      // rand: lo + 10 mod (hi - lo + 1)
      {"rand(1,6)", 5}, {"rand(6,1)", 5}, {"rand(0,0)", 0}, {"rand((1 + 1),C3)", 3}, {"rand(,)", 0},
      {"rand(-2147483648,2147483647)", -2147483638}, {"2 * rand(1,6)", 10}, {"xrand(1,6)", 0},
      {"rand(1,rand(3,3))", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.text), c.value) << c.text;
}

TEST_F(CodeLanguage, AssignmentsClampToTheirRange) {
  struct Assignment {
    const char* text;
    const char* probe;
    int32_t value;
  };
  const Assignment cases[] = {
      {"hp = 5 * 2 + 1", "hp", 11}, {"hp = 5 * (2 + 1)", "hp", 15}, {"my.hp = my.hp + 60", "hp", 100},
      {"hp = -5", "hp", 0}, {"sp = 31", "sp", 30}, {"tg1.hp = 200", "tg1.hp", 80}, {"v1 = 2000000", "v1", 999999},
      {"v8 = -2000000", "v8", -999999}, {"mhp = 0", "mhp", 1}, {"msp = 1000000", "msp", 999999},
      {"cid = 500", "cid", 99}, {"z = -1", "z", 0}, {"z = 9", "z", 7}, {"mark = 200", "mark", 119},
      {"sight = 41", "sight", 40}, {"power = -1000000", "power", -999999}, {"imp = -30", "imp", -20},
      {"def = -1", "def", 0}, {"impd = 30", "impd", 20}, {"stop = 300", "stop", 200},
      {"getsc = 1000000", "getsc", 999999}, {"C3 = -1000000", "C3", -999999}, {"S999 = 12", "S999", 12},
      {"Score = 5", "S0", 5}, {"time = 1000", "time", 999}, {"sys.time = 30", "time", 30}, {"time = 30", "time", 30},
      {"scrlx = -500", "scrlx", -480}, {"scrly = 500", "scrly", 480}, {"score = -1", "score", 0},
      {"life = 100", "life", 99},
      // every value is read before any assignment of the same text
      {"C3 = C3 + 1 C3 = C3 + 1", "C3", 5}, {"C1 = C3 C3 = 0 C2 = C3", "C1 * 10 + C2", 44},
      // a parenthesised part runs first, with its assignments
      {"C1 = (C3 = 9) + C3", "C1", 18}, {"C1 = rand((C3 = 7),C3)", "C1", 7},
      // the stored value is the result
      {"C1 = (cid = 500)", "C1", 99},
      // an assignment to a raised maximum keeps HP; a lowered one cuts it
      {"mhp = 30", "hp", 30}, {"mhp = 300", "hp", 50}, {"msp = 10", "sp", 10},
  };
  for (const Assignment& c : cases) {
    SetUp();
    Value(c.text);
    EXPECT_EQ(Value(c.probe), c.value) << c.text;
  }
}

TEST_F(CodeLanguage, AssignmentResultIsTheStoredValue) {
  EXPECT_EQ(Value("C1 = 1000000"), 999999);
  EXPECT_EQ(Value("hp = 1 + 2"), 3);
}

TEST_F(CodeLanguage, HooksOfThePlay) {
  Value("hp = 0");  // the executing character's own HP marks nothing
  Value("tg1.hp = 1");
  EXPECT_EQ(play.deathChecks, 0);
  Value("tg1.hp = 0");
  EXPECT_EQ(play.deathChecks, 1);
  Value("tg1.hp = tg1.hp - 1");  // HP clamps at 0, which is still below 1
  EXPECT_EQ(play.deathChecks, 2);

  Value("sight = 5 pl.sight = 5 tg1.sight = 6");
  EXPECT_EQ(play.sightRecomputed, (std::vector<CodeChara>{kSelf, kOther}));
}

TEST_F(CodeLanguage, GaugeChangeOfTheExecutingCharacter) {
  Value("hp = hp - 10 tg1.hp = 1");
  Value("sp = 25");
  Value("hp = 40 hp = 45");  // both read and write in one run: the last one stays
  Value("mhp = 30");
  Value("C1 = 5");
  EXPECT_EQ(play.gauges, (std::vector<std::string>{"1 hp -10", "1 sp 5", "1 hp 5", "1 hp -15"}));
}

TEST_F(CodeLanguage, FaultsAndTheirMessages) {
  struct Fault {
    const char* text;
    const char* message;  // "" for a silent end
    bool debugOnly;
  };
  const Fault cases[] = {
      {"(1 + 2", "\")\"が見つかりません！", false},
      {"foo(1 + 2", "\")\"が見つかりません！", false},
      {"1 + (2 * (3)", "\")\"が見つかりません！", false},
      {"rand(1,2", "関数 rand で\")\"が見つかりません！", false},
      {"rand(1)", "関数 rand の引数が不正です！", false},
      {"rand()", "関数 rand の引数が不正です！", false},
      {"rand(1,2,3)", "関数 rand の引数が不正です！", false},
      {"rand((1,2))", "関数 rand の引数が不正です！", false},
      {"foo.hp", "オブジェクト \"foo.\" が認識できません！", false},
      {"1.5", "オブジェクト \"1.\" が認識できません！", false},
      {"my.MY.hp", "オブジェクト \"MY.\" が認識できません！", false},
      {"\x83\x65.hp", "オブジェクト \"テ.\" が認識できません！", false},
      {"C1 / 0", "0除算が行われました！(C1 / 0)", false},
      {"hp = 5 % (1 - 1)", "0除算が行われました！(hp = 5 % (1 - 1))", false},
      {"foo = 3", "代入先が不正です！", false},
      {"5 = 3", "代入先が不正です！", false},
      {"C1 = C2 = 3", "代入先が不正です！", false},
      {"sys.hp", "オブジェクトの設定エラー!", true},
      {"+ 1", "演算子のエラー（未定義？）", true},
      {"1 -", "演算子のエラー（未定義？）", true},
      {"1 + * 2", "演算子のエラー（未定義？）", true},
      {"=", "演算子のエラー（未定義？）", true},
      {"tg3.hp = 0", "", false},
      {"tg4.5", "", false},
  };
  for (const Fault& c : cases) {
    CodeOutcome outcome = RunCode(c.text, play);
    ASSERT_TRUE(outcome.fault) << c.text;
    EXPECT_EQ(outcome.fault->message, c.message) << c.text;
    EXPECT_EQ(outcome.fault->debugOnly, c.debugOnly) << c.text;
  }
}

TEST_F(CodeLanguage, AFaultKeepsEarlierAssignmentsAndStartsNoGauge) {
  EXPECT_TRUE(RunCode("hp = 60 C1 = 1 / 0", play).fault);  // "*/%" runs before "="
  EXPECT_EQ(play.At(kSelf, CharaStat::Hp), 50);
  EXPECT_TRUE(RunCode("(hp = 60) C1 = 1 / 0", play).fault);
  EXPECT_EQ(play.At(kSelf, CharaStat::Hp), 60);
  EXPECT_TRUE(RunCode("C1 = 5 tg3.hp", play).fault);  // ends while reading, before any assignment
  EXPECT_EQ(play.common[1], 0);
  EXPECT_TRUE(RunCode("C2 = 5 C2 + 5 = 1", play).fault);
  EXPECT_EQ(play.common[2], 5);
  EXPECT_TRUE(play.gauges.empty());
  EXPECT_EQ(play.deathChecks, 0);
}

TEST_F(CodeLanguage, NestingPastTwoHundredLevelsEndsWithAMessage) {
  EXPECT_EQ(Value(std::string(200, '(') + "C3" + std::string(200, ')')), 4);
  EXPECT_EQ(Value("rand(" + std::string(199, '(') + "2" + std::string(199, ')') + ",2)"), 2);
  // Every "(" counts, whether it begins a token, calls "rand" or stays text.
  const std::string deep[] = {
      std::string(201, '(') + "1" + std::string(201, ')'),
      "x" + std::string(201, '(') + "1" + std::string(201, ')'),
      "C1 = 5 " + std::string(300000, '('),
      [] {
        std::string calls;
        for (int i = 0; i < 201; ++i) calls += "rand(1,";
        return calls + "1" + std::string(201, ')');
      }(),
  };
  for (const std::string& text : deep) {
    CodeOutcome outcome = RunCode(text, play);
    ASSERT_TRUE(outcome.fault) << text.substr(0, 20);
    EXPECT_EQ(outcome.fault->message, "括弧の入れ子が深すぎます！") << text.substr(0, 20);
    EXPECT_FALSE(outcome.fault->debugOnly);
  }
  EXPECT_EQ(play.common[1], 0);  // refused before anything runs
}

// A megabyte of program text gives the value and the effects a short text of
// the same shape gives, and a megabyte of unclosed calls the message of one.
TEST_F(CodeLanguage, AMegabyteOfTextRunsToItsEnd) {
  std::string sum = "C1 = 0";
  while (sum.size() < (1u << 20)) sum += " + (1 + (1))";
  const int32_t terms = static_cast<int32_t>((sum.size() - 6) / 12);
  EXPECT_EQ(Value(sum), 2 * terms);
  EXPECT_EQ(Value("C1"), 2 * terms);

  std::string flat;
  while (flat.size() < (1u << 20)) flat += "x(1) ";
  flat += "(";
  CodeOutcome outcome = RunCode(flat, play);
  ASSERT_TRUE(outcome.fault);
  EXPECT_EQ(outcome.fault->message, "\")\"が見つかりません！");

  std::string calls = "C2 = 0";
  while (calls.size() < (1u << 20)) calls += " C2 = C2 + rand(1,1)";
  EXPECT_EQ(Value(calls), 1);  // every right side reads C2 before any assignment
  std::string chain = "C2 = 1";
  while (chain.size() < (1u << 20)) chain += " + rand(1,1)";
  EXPECT_EQ(Value(chain), std::min<int32_t>(999999, 1 + static_cast<int32_t>((chain.size() - 6) / 12)));
}

}  // namespace
