// Saves that keep a hero between stages carry the hero's placed character
// record, flows and position included.
#include <gtest/gtest.h>

#include "PlayFixture.hpp"
#include "data/GameProgress.hpp"
#include "stage/StageInPlay.hpp"

TEST(KeptHero, SavesCarryTheWholeCharacterRecord) {
  UseStageCharaForKeptHeroes();
  GameProgress p;
  HeroStock& kept = p.heroStock.emplace_back();
  kept.nMusic = 7;
  auto hero = std::make_shared<cStageChara>();
  hero->x = 12;
  hero->nMaxHp = 33;
  hero->flows.emplace_back().nFlowId = 4;
  kept.chara = hero;

  RecordWriter out = OpenRecordFileWrite();
  p.WriteRecord(out);
  auto in = OpenRecordBytes(out.Bytes(), "Story01.dat");
  ASSERT_TRUE(in);
  GameProgress back;
  ASSERT_TRUE(back.ReadRecord(*in)) << in->Error();
  EXPECT_TRUE(in->AtEnd());
  ASSERT_EQ(back.heroStock.size(), 1u);
  EXPECT_EQ(back.heroStock[0].nMusic, 7);
  auto* read = dynamic_cast<cStageChara*>(back.heroStock[0].chara.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->x, 12);
  EXPECT_EQ(read->nMaxHp, 33);
  ASSERT_EQ(read->flows.size(), 1u);
  EXPECT_EQ(read->flows[0].nFlowId, 4);

  RecordWriter again = OpenRecordFileWrite();
  back.WriteRecord(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

// A copy of the play record taken before a clear (a replay keeps one of the
// start of each attempt) keeps the carried hero it had: the values stored at
// a later clear do not reach it.
TEST(KeptHero, ACopyOfThePlayRecordKeepsTheCarriedHeroItHad) {
  UseStageCharaForKeptHeroes();
  playtest::PlayFixture f(playtest::StageWithFloor(20, 15, 10, 2, 4));
  f.sys.carryOver.assign(kCarriedValueCount, 0);
  f.sys.carryOver[0] = 1;  // the picture, a value of the character record
  ASSERT_TRUE(f.play->SetStage(false, false));
  ASSERT_NE(f.play->Hero(), nullptr);
  f.play->Hero()->nPicture = 5;
  f.play->StoreCarried();
  const GameProgress atStart = f.progress;
  f.play->Hero()->nPicture = 9;
  f.play->StoreCarried();
  auto picture = [](const GameProgress& p) { return static_cast<const cStageChara&>(*p.heroStock.at(0).chara).nPicture; };
  EXPECT_EQ(picture(f.progress), 9);
  EXPECT_EQ(picture(atStart), 5);
}
