/*
 * Tests how the shell ends its game threads on close and how the main window's queue serves other
 * threads. Each thread body from Body polls its queue until WM_QUIT and only then appends its name
 * to gEvents, so the list shows the order in which HandleClose ended the threads among the
 * CloseActions hooks it called. Several tests install process-wide hooks (the cThread wait hook,
 * reporter and failure handler, the window procedure, the message box handler) and set them back
 * to nullptr at their end, because these hooks outlive the test. The MainWindow fixture reopens
 * the shared MainWindowTarget and binds it to the test thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/MessageBox.hpp"
#include "shell/AppThreads.hpp"
#include "support/TestSupport.hpp"

namespace {

// Thread bodies append from their own threads, so every access to gEvents goes through this mutex.
std::mutex gMutex;
std::vector<std::string> gEvents;

void Event(const std::string& e) {
  std::lock_guard lock(gMutex);
  gEvents.push_back(e);
}

// A thread body that runs until it is asked to quit, like every game thread.
platform::cThread::Routine Body(const std::string& name) {
  // The name is captured by value because the routine runs after Body has returned.
  return [name] {
    platform::Message msg;
    for (;;) {
      // Messages other than WM_QUIT are taken off the queue and ignored; the 1 ms sleep keeps the
      // poll from spinning.
      if (platform::PeekMessage(msg) && msg.id == platform::WM_QUIT) break;
      platform::SleepMs(1);
    }
    // Recorded only after WM_QUIT, so this event's place in gEvents marks when the thread was
    // ended.
    Event(name);
    return 1;
  };
}

// Each hook only logs its name, so the tests can check which hooks HandleClose called and in what
// order.
CloseActions Actions() {
  CloseActions a;
  a.saveWindowPlacement = [] { Event("save window"); };
  a.requestStageQuit = [] { Event("stage quit"); };
  a.stopMusic = [] { Event("stop music"); };
  a.destroyWindow = [] { Event("destroy"); };
  return a;
}

TEST(Shutdown, EndsTheThreadsInOrderThenDestroysTheWindow) {
  gEvents.clear();
  AppThreads t;
  // Started in another order than they must end.
  ASSERT_TRUE(StartThread(t.thGame, Body("thGame")));
  ASSERT_TRUE(StartThread(t.thResult, Body("thResult")));
  ASSERT_TRUE(StartThread(t.thLoad, Body("thLoad")));
  EXPECT_TRUE(HandleClose(t, Actions()));
  // The threads end as thLoad, thResult, thGame whatever order they started in; "stage quit" is
  // absent because no thPause is running, and the window is destroyed last.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"save window", "stop music", "thLoad", "thResult", "thGame", "destroy"}));
  EXPECT_FALSE(t.thGame.Running());
}

TEST(Shutdown, ARunningPauseSequenceEndsFirstAndTheWindowStays) {
  gEvents.clear();
  AppThreads t;
  ASSERT_TRUE(StartThread(t.thGame, Body("thGame")));
  ASSERT_TRUE(StartThread(t.thPause, Body("thPause")));
  // With thPause running, HandleClose asks the stage to quit, ends only the pause thread and
  // returns false, leaving thGame and the window alone.
  EXPECT_FALSE(HandleClose(t, Actions()));
  // Waiting makes the comparison independent of whether HandleClose waited for thPause to record
  // its event.
  t.thPause.Wait();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"save window", "stage quit", "thPause"}));
  EXPECT_TRUE(t.thGame.Running());
  // The stage scene then closes again, and this time everything ends.
  EXPECT_TRUE(HandleClose(t, Actions()));
  EXPECT_EQ(gEvents.back(), "destroy");
  EXPECT_FALSE(t.thGame.Running());
}

TEST(Shutdown, SuspendedThreadStillEnds) {
  AppThreads t;
  ASSERT_TRUE(StartThread(t.thGame, Body("thGame")));
  // Exit has to end a thread even while it is suspended.
  t.thGame.Suspend();
  t.thGame.Exit();
  EXPECT_FALSE(t.thGame.Running());
}

TEST(Shutdown, SendFromAGameThreadIsServedWhileTheMainThreadWaits) {
  auto& target = platform::MainWindowTarget::Get();
  target.Reopen();
  target.BindToCurrentThread();
  target.SetProcedure([](std::uint32_t id, platform::WPARAM w, platform::LPARAM) -> platform::LRESULT {
    return id == platform::UM_BGM ? static_cast<platform::LRESULT>(w) * 2 : 0;
  });
  // Exit calls this hook while it waits, so the main thread answers the game thread's Send; the
  // procedure turns 21 into 42.
  platform::cThread::SetWaitHook([] { platform::MainWindowTarget::Get().ServeSent(); });
  AppThreads t;
  std::atomic<long> answer{0};
  ASSERT_TRUE(StartThread(t.thGame, [&] {
    answer = platform::MainWindowTarget::Get().Send(platform::UM_BGM, 21);
    platform::Message msg;
    while (!(platform::PeekMessage(msg) && msg.id == platform::WM_QUIT)) platform::SleepMs(1);
    return 1;
  }));
  t.thGame.Exit();  // would hang if the main thread did not answer while waiting
  EXPECT_EQ(answer, 42);
  platform::cThread::SetWaitHook(nullptr);
  target.SetProcedure(nullptr);
}

// The main window's queue as the main thread sees it, with a procedure that
// closes the window on WM_CLOSE as the application's does.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    target_.Reopen();
    target_.BindToCurrentThread();
  }
  void TearDown() override {
    target_.SetProcedure(nullptr);
    target_.Reopen();
    platform::SetMessageBoxHandler(nullptr);
  }
  platform::MainWindowTarget& target_ = platform::MainWindowTarget::Get();
};

TEST_F(MainWindow, ClosingDropsTheQueuedMessagesSoQuitComesNext) {
  int closes = 0;
  target_.SetProcedure([&](std::uint32_t id, platform::WPARAM, platform::LPARAM) -> platform::LRESULT {
    if (id == platform::WM_CLOSE) {
      ++closes;
      target_.Close();
      target_.PostQuit(0);
    }
    return 0;
  });
  // A flood of close requests, as a damaged file can cause.
  for (int i = 0; i < 2'000'000; ++i) target_.Post(platform::WM_CLOSE);
  platform::Message msg;
  while (target_.Peek(msg) && msg.id != platform::WM_QUIT) target_.Dispatch(msg);
  EXPECT_EQ(msg.id, platform::WM_QUIT);
  // One close means Close dropped the remaining queued WM_CLOSE messages instead of dispatching
  // them; afterwards the queue is empty and a closed target refuses new posts.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(target_.Peek(msg));
  EXPECT_FALSE(target_.Post(platform::WM_CLOSE));
}

TEST_F(MainWindow, OnlyTheMainThreadServesSentMessages) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> elsewhere{false};
  target_.SetProcedure([&](std::uint32_t, platform::WPARAM w, platform::LPARAM) -> platform::LRESULT {
    if (std::this_thread::get_id() != mainThread) elsewhere = true;
    return static_cast<platform::LRESULT>(w) + 1;
  });
  std::atomic<long> answer{0};
  std::thread game([&] { answer = target_.Send(platform::UM_BGM, 41); });
  // The worker must not start until the send is pending, or the test would not show that ServeSent
  // on a worker leaves it alone.
  ASSERT_TRUE(testsupport::WaitFor([&] { return target_.HasPending(); }));
  // A worker that would serve the window (as the wait of cThread::Exit does)
  // leaves the send alone.
  std::thread worker([&] { target_.ServeSent(); });
  worker.join();
  EXPECT_TRUE(target_.HasPending());
  // Served on the main thread: the procedure returns 41 + 1, and elsewhere stays false.
  target_.ServeSent();
  game.join();
  EXPECT_EQ(answer, 42);
  EXPECT_FALSE(elsewhere);
}

TEST_F(MainWindow, ABoxRaisedOnAWorkerIsShownByTheMainThread) {
  std::thread::id shownOn;
  platform::SetMessageBoxHandler([&](const std::string&, const std::string&, platform::BoxButtons, platform::BoxAnswer) {
    shownOn = std::this_thread::get_id();
    return platform::BoxAnswer::Yes;
  });
  platform::cThread loader("thLoad");
  std::atomic<int> answer{-1};
  ASSERT_TRUE(loader.Start([&] {
    answer = static_cast<int>(platform::ShowMessageBox("エラー", "box", platform::BoxButtons::YesNo,
                                                       platform::BoxAnswer::No));
    return 0;
  }));
  // Pumping sent messages while the loader runs lets its box reach the handler on this thread; the
  // handler's Yes replaces the default No.
  while (loader.Running()) {
    target_.ServeSent();
    platform::SleepMs(1);
  }
  loader.Wait();
  EXPECT_EQ(answer, static_cast<int>(platform::BoxAnswer::Yes));
  EXPECT_EQ(shownOn, std::this_thread::get_id());
}

TEST(Shutdown, AnExceptionLeavingAThreadIsReportedAndClosesTheGame) {
  std::vector<std::string> lines;
  std::mutex linesMutex;
  std::atomic<int> failures{0};
  platform::cThread::SetReporter([&](const std::string& line, bool important) {
    std::lock_guard lock(linesMutex);
    // Only lines flagged important are kept, so the expectation holds exactly the one line built
    // from the thread name and the exception's what().
    if (important) lines.push_back(line);
  });
  platform::cThread::SetFailureHandler([&] { ++failures; });
  platform::cThread loader("thLoad");
  ASSERT_TRUE(loader.Start([]() -> int { throw std::length_error("stage too large"); }));
  loader.Wait();
  EXPECT_FALSE(loader.Running());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(lines, std::vector<std::string>{"thread thLoad ended by an exception: stage too large"});
  platform::cThread::SetReporter(nullptr);
  platform::cThread::SetFailureHandler(nullptr);
}

}  // namespace
