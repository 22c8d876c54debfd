// Flows in a play built in the test: the command table, use times, the flow
// operations, the item command lists and the queued flow changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage/PlayFixture.hpp"
#include "stage/flows/CmdRun.hpp"
#include "stage/flows/FlowInstall.hpp"

namespace {

using playtest::PlayFixture;
using playtest::StageWithFloor;
using Flows = std::vector<StageJsonValue>;

StageJsonValue Cmd(const std::string& kind, int useTime, std::vector<int> params = {}, bool noWait = false) {
  StageJsonValue c = {{"nKind", kind}, {"nUseTime", useTime}, {"bNoWait", noWait ? 1 : 0}};
  if (!params.empty()) {
    c["params"] = StageJsonValue::array();
    for (int p : params) c["params"].push_back(p);
  }
  return c;
}

StageJsonValue PlayFlow(int trigger, const Flows& cmds, int id = 0, int group = 0) {
  StageJsonValue f = {{"nTrigger", trigger}, {"nFlowId", id}, {"nGroupId", group}};
  f["cmds"] = StageJsonValue::array();
  for (const auto& c : cmds) f["cmds"].push_back(c);
  return f;
}

// A play whose hero has the given flows, at hit level `level`.
struct FlowPlay {
  explicit FlowPlay(const Flows& flows, int level = 1) {
    StageJsonValue j = StageWithFloor(20, 15, 10, 3, 8);
    j["settings"]["hitLevel"] = level;
    j["charas"][0]["flows"] = StageJsonValue::array();
    for (const auto& f : flows) j["charas"][0]["flows"].push_back(f);
    fx = std::make_unique<PlayFixture>(j);
    InstallFlowRunner(*fx->play);
    EXPECT_TRUE(fx->play->SetStage(true, true));
  }
  cChara& Hero() { return *fx->play->Hero(); }
  cFlowRun& Run(int i) { return Hero().flows.runs[static_cast<std::size_t>(i)]; }
  std::unique_ptr<PlayFixture> fx;
};

TEST(FlowCommands, UseTimeZeroRunsOnceAndHalfASecondAtTwoSubStepsRunsSixty) {
  // Started once from the stage-start flow through the flow operation.
  auto starter = PlayFlow(21, {Cmd("フローの操作", 0, {0, 2, 1, 0}, true)});
  FlowPlay p(Flows{starter, PlayFlow(22, {Cmd("ウエイト", 0), Cmd("ウエイト", 5), Cmd("ウエイト", 1)}, 1)}, 2);
  cFlowRun& f = p.Run(1);
  ASSERT_TRUE(f.bRunning);
  EXPECT_EQ(f.aCmds[1].nUseTicks, 60);
  p.fx->Frames(1);  // two ticks: the first command, then the wait begins
  EXPECT_TRUE(f.aCmds[0].bDone);
  EXPECT_EQ(f.aCmds[0].nStep, 1);
  EXPECT_EQ(f.aCmds[1].nStep, 1);
  p.fx->Frames(29);
  EXPECT_EQ(f.aCmds[1].nStep, 59);
  EXPECT_FALSE(f.aCmds[1].bDone);
  p.fx->Frames(1);
  EXPECT_EQ(f.aCmds[1].nStep, 60);
  EXPECT_TRUE(f.aCmds[1].bDone);
  EXPECT_EQ(f.nCurrent, 2);
}

TEST(FlowCommands, TheFlowEndsWithItsLastCommandCuttingANoWaitCommand) {
  auto starter = PlayFlow(21, {Cmd("フローの操作", 0, {0, 2, 1, 0}, true)});
  // The no-wait wait runs 60 ticks, the flow only 12.
  FlowPlay p(Flows{starter, PlayFlow(22, {Cmd("ウエイト", 10, {}, true), Cmd("ウエイト", 2)}, 1)});
  cFlowRun& f = p.Run(1);
  p.fx->Frames(11);
  EXPECT_TRUE(f.bRunning);
  EXPECT_EQ(f.aCmds[0].nStep, 11);
  EXPECT_EQ(f.aCmds[1].nStep, 11);
  p.fx->Frames(1);
  EXPECT_FALSE(f.bRunning);
  EXPECT_TRUE(f.aCmds[1].bDone);
  EXPECT_FALSE(f.aCmds[0].bDone);
  p.fx->Frames(5);
  EXPECT_EQ(f.aCmds[0].nStep, 12);  // never stepped again
}

TEST(FlowCommands, StartingThisFlowRestartsItAtItsFirstCommandNextTick) {
  FlowPlay p(Flows{PlayFlow(0, {Cmd("ウエイト", 1), Cmd("フローの操作", 0, {0, 0, 0, 0}), Cmd("ウエイト", 1)})});
  cFlowRun& f = p.Run(0);
  p.fx->Frames(6);  // the first wait: 6 ticks
  EXPECT_EQ(f.nCurrent, 1);
  EXPECT_EQ(f.nStarts, 1);
  p.fx->Frames(1);  // the flow operation restarts the flow
  EXPECT_EQ(f.nStarts, 2);
  EXPECT_TRUE(f.bRunning);
  EXPECT_EQ(f.nCurrent, 0);
  EXPECT_EQ(f.aCmds[0].nLeft, 0);
  EXPECT_FALSE(f.aCmds[1].bDone);
  p.fx->Frames(1);
  EXPECT_EQ(f.aCmds[0].nStep, 1);
  EXPECT_EQ(f.aCmds[2].nStep, 0);
}

TEST(FlowCommands, DeletingThisFlowRemovesItAtTheEndOfTheTick) {
  FlowPlay p(Flows{PlayFlow(0, {Cmd("フローの操作", 0, {4, 0, 0, 0})}, 1), PlayFlow(0, {Cmd("ウエイト", 3)}, 2)});
  ASSERT_EQ(p.Hero().flows.runs.size(), 2u);
  p.fx->Frames(1);
  ASSERT_EQ(p.Hero().flows.runs.size(), 1u);
  // The flow after it still ran in that tick.
  EXPECT_EQ(p.Hero().flows.list[0].nFlowId, 2);
  EXPECT_EQ(p.Run(0).aCmds[0].nStep, 1);
  EXPECT_EQ(p.Run(0).nIndex, 0);
}

TEST(FlowCommands, TwoArrangementsApplyToTheNextCommandOnly) {
  // Stage clear p1 (slot 0): + 5, then x 3, on the next stage clear only.
  auto clear = Cmd("ステージクリア", 0, {1, 2, 0, 0, 0, 0, 0, 0, 0});
  FlowPlay p(Flows{PlayFlow(0, {Cmd("アレンジ", 0, {17, 0, 1, 3, 5}, true), Cmd("アレンジ", 0, {17, 0, 3, 3, 3}, true),
                            clear, Cmd("アレンジ", 0, {17, 0, 1, 3, 50}, true), Cmd("ウエイト", 0), clear})});
  const cFlowRun& f = p.Run(0);
  p.fx->Frames(1);
  EXPECT_EQ(f.aCmds[2].pDef->aParams[1], 21);
  EXPECT_EQ(p.fx->play->stageClear.nStage, 21);
  EXPECT_EQ(p.fx->play->nEndRequest, 1);
  p.fx->Frames(2);
  EXPECT_EQ(f.nCurrent, 5);
  EXPECT_EQ(f.aCmds[5].pDef->aParams[1], 2);  // the wait between took the third one
  EXPECT_EQ(p.fx->play->stageClear.nStage, 2);
  // Only this character's copy of the command changed.
  EXPECT_EQ(p.fx->stage.charas[0].flows[0].cmds[2].aParams[1], 2);
}

TEST(ItemCommands, StageClearStopsTheListAndFlowChangesWaitForTheHerosTick) {
  FlowPlay p(Flows{PlayFlow(0, {Cmd("ウエイト", 3)}, 1)});
  cEdCmd clear;
  clear.bItemCmd = 1;
  clear.nKind = static_cast<std::int8_t>(StoredKindOf(true, kCmdStageClear));
  clear.aParams = {3, 0, 0, 0, 0, 0, 0, 0, 0};
  cEdCmd arrange;
  arrange.bItemCmd = 1;
  arrange.nKind = static_cast<std::int8_t>(StoredKindOf(true, kCmdArrange));
  arrange.aParams = {17, 0, 0, 3, 9};
  cPlay& play = *p.fx->play;
  EXPECT_EQ(RunItemCommands(play, p.Hero(), {clear, arrange}), kItemListStageClear);
  EXPECT_TRUE(play.stageClear.bWorldClear);
  EXPECT_TRUE(p.Hero().flows.itemArrangements.empty());
  EXPECT_EQ(RunItemCommands(play, p.Hero(), {arrange}), kItemListDone);
  EXPECT_EQ(p.Hero().flows.itemArrangements.size(), 1u);

  // A flow change picked up during the hero's own tick waits in the queue.
  cEdCmd change;
  change.bItemCmd = 1;
  change.nKind = kItemKindFlowChange;
  change.aParams = {1, 1};  // replace the flows of ID 1
  cEdFlow added;
  added.nFlowId = 3;
  change.flows = {added, added};
  play.flowCursor.chara = &p.Hero();
  RunItemCommands(play, p.Hero(), {change});
  play.flowCursor.chara = nullptr;
  EXPECT_EQ(p.Hero().flows.runs.size(), 1u);
  EXPECT_EQ(p.Hero().flows.queued.size(), 1u);
  p.fx->Frames(1);
  ASSERT_EQ(p.Hero().flows.runs.size(), 2u);
  EXPECT_EQ(p.Hero().flows.list[0].nFlowId, 3);
  EXPECT_EQ(p.Hero().flows.list[1].nFlowId, 3);
  EXPECT_TRUE(p.Hero().flows.queued.empty());
  EXPECT_NE(p.Run(0).nKey, p.Run(1).nKey);
}

// Every kind of both tables runs once on a small play.
TEST(CommandTable, EveryKindRunsOnce) {
  Flows flows;
  for (int kind = 0; kind < kCmdKindCount; ++kind) {
    if (kind == kCmdStageClear) continue;
    StageJsonValue c = {{"nKind", kind}, {"nUseTime", 0}};
    // Parameters of zero would make the hero vanish and end its flows.
    if (kind == kCmdStatusOp2) c["params"] = {0, 1, 0, 0, 0};
    if (kind == kCmdVanish) c["params"] = {0, 7, 0};
    flows.push_back(PlayFlow(0, {c, c}));
  }
  FlowPlay p(flows, 3);
  p.fx->Frames(3);
  for (const cFlowRun& f : p.Hero().flows.runs) EXPECT_GE(f.nStarts, 1) << f.nIndex;
  const auto& lines = p.fx->services.lines;
  // Every kind has its handler: none reports that it does nothing yet.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("has no effect yet") != std::string::npos; }),
            0);
  EXPECT_EQ(p.fx->services.waits, std::vector<int>());  // a game wait of 0 does not stop the play

  std::vector<cEdCmd> items;
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    cEdCmd c;
    c.bItemCmd = 1;
    c.nKind = static_cast<std::int8_t>(kind);
    c.aParams.assign(static_cast<std::size_t>(RequiredParams(c.CharaKind())), 1);
    if (c.CharaKind() != kCmdStageClear) items.push_back(c);
  }
  EXPECT_EQ(RunItemCommands(*p.fx->play, p.Hero(), items), kItemListDone);
  EXPECT_EQ(p.fx->services.waits, std::vector<int>{6});
}

}  // namespace

TEST(FlowTriggers, AFlowIsExaminedOncePerFrameUnlessTheProjectSaysOtherwise) {
  // The flow (ID 1) starts on trigger 8 when character variable 1 is 1. It is
  // fired twice in one frame: the first firing fails on the variable or on
  // the ID filter, the second would start it.
  struct Case {
    const char* name;
    int everyFiring, markFirst;
    bool firstFailsOnFilter;
    bool starts;
  };
  const Case cases[] = {
      {"once per frame: the failed examination stands", 0, 0, false, false},
      {"once per frame: a flow filtered out was not examined", 0, 0, true, true},
      {"every firing", 1, 0, false, true},
      {"every firing, after a filter", 1, 0, true, true},
      {"mark first: a flow filtered out counts as examined", 0, 1, true, false},
      {"mark first: the failed examination stands", 0, 1, false, false},
      {"every firing wins over mark first", 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flow = PlayFlow(kTrigItem, {Cmd("ウエイト", 1)}, 1);
    flow["conds"] = {{{"kind", 3}, {"leftIndex", 1}, {"value", 1}, {"compare", 0}}};
    FlowPlay p(Flows{flow});
    p.fx->sys.options[kOptFlowExaminedOnEveryFiring] = c.everyFiring;
    p.fx->sys.options[kOptFlowExaminedFirst] = c.markFirst;
    cPlay& play = *p.fx->play;
    cChara& hero = p.Hero();
    play.flows.FrameStart(play, hero);
    if (c.firstFailsOnFilter) hero.vars[1] = 1;
    play.flows.Fire(play, hero, kTrigItem, -1, c.firstFailsOnFilter ? 2 : 0);
    ASSERT_FALSE(p.Run(0).bRunning);
    hero.vars[1] = 1;
    play.flows.Fire(play, hero, kTrigItem, -1, 0);
    EXPECT_EQ(p.Run(0).bRunning, c.starts);
  }
}
