#pragma once
// cThread: one object per worker thread of the game (game loop, pause sequence,
// results, stage loader). Each has its own message queue. Suspension is
// cooperative: a suspended thread stops at its next message peek and waits
// there until it is resumed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/MessageQueue.hpp"

namespace platform {

class cThread {
 public:
  using Routine = std::function<int()>;

  explicit cThread(std::string name);
  ~cThread();
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;

  // Starts the routine on a new thread with an empty message list; false when
  // the thread could not be created or one is still running. An exception
  // that leaves the routine ends the thread: it is reported and the failure
  // handler runs.
  bool Start(Routine routine);
  // Polls every millisecond until the thread has ended.
  void Wait();
  bool Suspend();
  bool Resume();
  // Asks the thread to end with WM_QUIT, re-posting it every millisecond. A
  // thread that has not ended after 200 polls is reported and then waited for.
  void Exit();

  bool Running() const { return running_.load(); }
  // True while the object owns a thread that has not been waited for.
  bool HasThread() const { return thread_.joinable(); }
  bool PostThreadMessage(std::uint32_t id, WPARAM w = 0, LPARAM l = 0);
  const std::string& Name() const { return name_; }
  std::uint32_t m_dwThreadId = 0;

  // The object whose thread is calling, or null on other threads.
  static cThread* Current();
  // Called while Exit waits, so that the main thread keeps answering the sends
  // of the thread it is waiting for.
  static void SetWaitHook(std::function<void()> hook);
  // Called with a line of progress (important = false, for the error channel)
  // or of trouble (important = true, for the report too).
  static void SetReporter(std::function<void(const std::string&, bool important)> reporter);
  // Called on a thread whose routine ended by an exception, after the
  // reporter has had the exception's text: the application closes in order.
  static void SetFailureHandler(std::function<void()> handler);

  // Used by the thread itself: takes a message without waiting, after passing
  // the suspension gate.
  bool PeekOwnMessage(Message& out);

 private:
  void Gate();
  void Join();

  std::string name_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int> suspendCount_{0};
  MessageQueue queue_;
};

// Message peek of the calling thread: its cThread queue, or for threads that
// are not game threads, nothing.
bool PeekMessage(Message& out);

}  // namespace platform
