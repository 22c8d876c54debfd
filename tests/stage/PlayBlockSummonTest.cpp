// The block-summon guard on the play object: a guarded cell with a picture
// keeps its block while its appearance conditions hold; the project's option
// makes the guard alone enough.
#include <gtest/gtest.h>

#include <vector>

#include "stage/PlayFixture.hpp"

namespace {

using playtest::PlayFixture;
using playtest::StageWithFloor;

TEST(PlayBlockSummon, AGuardedCellKeepsItsBlockByItsConditionsOrByTheOptionAlone) {
  struct Case {
    const char* name;
    int guard;
    bool condsHold;
    int guardAlone;  // the project's option
    int picture;     // the cell's picture after the summon
  };
  const Case cases[] = {
      {"no guard", 0, true, 0, 7},
      {"guarded and appearing", 1, true, 0, 1},
      {"guarded but its conditions fail", 1, false, 0, 7},
      {"guarded, conditions failing, the guard alone enough", 1, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto json = StageWithFloor(20, 15, 10, 2, 4);
    json["blocks"].push_back({{"x", 6},
                              {"y", 4},
                              {"picture", 1},
                              {"hitKind", 1},
                              {"summonGuard", c.guard},
                              {"conds", {{{"kind", 3}, {"leftIndex", 1}, {"value", 5}, {"compare", 0}}}}});
    PlayFixture f(json);
    f.sys.options[kOptBlockSummonGuardAlone] = c.guardAlone;
    f.play->flows.Holds = [&](const cPlay&, const std::vector<cEdCond>&, int) { return c.condsHold; };
    ASSERT_TRUE(f.play->SetStage(true, true));
    cStageBlock tpl;
    tpl.nPicture = 7;
    tpl.nHitKind = 1;
    std::vector<int> changed;
    // Block (6, 4) is the cell at column 16, row 14 of the map.
    f.play->SummonBlock(tpl, {}, 16 * 32.0, 14 * 32.0, changed);
    const cStageBlock* b = f.play->BlockAt(f.play->Map().IndexOf(16, 14));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->nPicture, c.picture);
  }
}

}  // namespace
