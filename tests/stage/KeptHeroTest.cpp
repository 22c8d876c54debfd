// Saves that keep a hero between stages carry the hero's placed character
// record, flows and position included.
#include <gtest/gtest.h>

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
