#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.hpp"
#include "shell/AppThreads.hpp"

namespace {

std::mutex gMutex;
std::vector<std::string> gEvents;

void Event(const std::string& e) {
  std::lock_guard lock(gMutex);
  gEvents.push_back(e);
}

// A thread body that runs until it is asked to quit, like every game thread.
platform::cThread::Routine Body(const std::string& name) {
  return [name] {
    platform::Message msg;
    for (;;) {
      if (platform::PeekMessage(msg) && msg.id == platform::WM_QUIT) break;
      platform::SleepMs(1);
    }
    Event(name);
    return 1;
  };
}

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
  EXPECT_EQ(gEvents, (std::vector<std::string>{"save window", "stop music", "thLoad", "thResult", "thGame", "destroy"}));
  EXPECT_FALSE(t.thGame.Running());
}

TEST(Shutdown, ARunningPauseSequenceEndsFirstAndTheWindowStays) {
  gEvents.clear();
  AppThreads t;
  ASSERT_TRUE(StartThread(t.thGame, Body("thGame")));
  ASSERT_TRUE(StartThread(t.thPause, Body("thPause")));
  EXPECT_FALSE(HandleClose(t, Actions()));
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

}  // namespace
