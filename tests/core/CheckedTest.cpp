/*
 * Tests a checked index accessor against a per-test report file and a counter of close requests.
 * The fixture points the report at a fresh temporary folder and installs a handler that counts
 * close requests. Each test can then compare the exact report lines, and the number of requests,
 * that its bad accesses caused. Long log messages are checked for their length cap.
 */
#include <gtest/gtest.h>

#include <list>
#include <utility>
#include <vector>

#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "support/TestSupport.hpp"

namespace {

// Its size of 76 bytes keeps the element size in each expected report line apart from the element
// count.
struct Record76 {
  char bytes[76];
};

class CheckedAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitReport((dir_ / "Report_Game.txt").string()));
    SetCloseRequestHandler([this] { ++closeRequests_; });
  }
  // Clearing the handler keeps the lambda, which captures this, from being called once the fixture
  // is gone.
  void TearDown() override { SetCloseRequestHandler(nullptr); }
  // std::exchange returns the count and resets it to zero, so each call sees only the requests
  // made since the previous call.
  int CloseRequests() { return std::exchange(closeRequests_, 0); }
  std::vector<std::string> Report() { return testsupport::ReadLines(dir_ / "Report_Game.txt"); }
  testsupport::TempDir dir_;
  int closeRequests_ = 0;
};

TEST_F(CheckedAccess, InRangeIsSilent) {
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(At(v, 2), 3);
  EXPECT_TRUE(Report().empty());
  EXPECT_EQ(CloseRequests(), 0);
}

TEST_F(CheckedAccess, BadIndexReportsClosesAndGivesElementZero) {
  std::vector<Record76> v(5);
  v[0].bytes[0] = 'z';
  EXPECT_EQ(&At(v, -1), &v[0]);
  EXPECT_EQ(&At(v, 5), &v[0]);
  EXPECT_EQ(Report(), (std::vector<std::string>{"err V[-1] ( 5 , 76 )", "err V[5] ( 5 , 76 )"}));
  EXPECT_EQ(CloseRequests(), 2);
}

TEST_F(CheckedAccess, ListGivesAZeroedSpare) {
  std::list<int> l{4, 5};
  EXPECT_EQ(At(l, 1), 5);
  int& spare = At(l, 7);
  EXPECT_EQ(spare, 0);
  spare = 9;
  EXPECT_EQ(At(l, -2), 0);  // the spare is zeroed again for each bad access
  EXPECT_EQ(Report(), (std::vector<std::string>{"err L[7] ( 2 , 4 )", "err L[-2] ( 2 , 4 )"}));
}

TEST_F(CheckedAccess, EmptyVectorThrowsAfterReporting) {
  std::vector<int> v;
  EXPECT_THROW(At(v, 0), std::out_of_range);
  EXPECT_EQ(Report(), std::vector<std::string>{"err V[0] ( 0 , 4 )"});
  EXPECT_EQ(CloseRequests(), 1);
}

TEST_F(CheckedAccess, LongMessagesAreCutAt1023Bytes) {
  std::string longText(3000, 'x');
  EXPECT_EQ(FormatMessage("%s", longText.c_str()).size(), 1023u);
  LogReport("%s", longText.c_str());
  ASSERT_EQ(Report().size(), 1u);
  EXPECT_EQ(Report()[0].size(), 1023u);
}

}  // namespace
