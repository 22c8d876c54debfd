/*
 * cThread wraps std::thread with a message queue per object and a cooperative suspend counter. It
 * also keeps three process-wide hooks (wait, reporter, failure) behind one mutex. Start resets the
 * queue and the counter, then runs the routine with exceptions caught. The thread-local tCurrent
 * lets the free PeekMessage find the object of the calling thread. Exit posts WM_QUIT and runs the
 * wait hook every millisecond until the routine returns, then joins.
 */
#include "platform/Thread.hpp"

#include <mutex>

#include "platform/Clock.hpp"

namespace platform {

namespace {
thread_local cThread* tCurrent = nullptr;
std::atomic<std::uint32_t> gNextThreadId{1};
std::mutex gHookMutex;
std::function<void()> gWaitHook;
std::function<void(const std::string&, bool)> gReporter;
std::function<void()> gFailureHandler;

// Each hook is copied under the lock and called outside it, so a hook may itself set hooks without
// deadlocking.
void RunWaitHook() {
  std::function<void()> hook;
  {
    std::lock_guard lock(gHookMutex);
    hook = gWaitHook;
  }
  if (hook) hook();
}

void Report(const std::string& line, bool important = false) {
  std::function<void(const std::string&, bool)> reporter;
  {
    std::lock_guard lock(gHookMutex);
    reporter = gReporter;
  }
  if (reporter) reporter(line, important);
}

void Fail(const std::string& name, const char* what) {
  Report("thread " + name + " ended by an exception: " + what, true);
  std::function<void()> handler;
  {
    std::lock_guard lock(gHookMutex);
    handler = gFailureHandler;
  }
  if (handler) handler();
}

// Runs a thread's routine; nothing it throws leaves the thread.
void RunGuarded(const std::string& name, const cThread::Routine& routine) {
  try {
    routine();
  } catch (const std::exception& e) {
    Fail(name, e.what());
  } catch (...) {
    Fail(name, "unknown exception");
  }
}
}  // namespace

cThread::cThread(std::string name) : name_(std::move(name)) {}

cThread::~cThread() {
  if (thread_.joinable()) {
    Exit();
  }
}

cThread* cThread::Current() { return tCurrent; }

void cThread::SetWaitHook(std::function<void()> hook) {
  std::lock_guard lock(gHookMutex);
  gWaitHook = std::move(hook);
}

void cThread::SetFailureHandler(std::function<void()> handler) {
  std::lock_guard lock(gHookMutex);
  gFailureHandler = std::move(handler);
}

void cThread::SetReporter(std::function<void(const std::string&, bool)> reporter) {
  std::lock_guard lock(gHookMutex);
  gReporter = std::move(reporter);
}

bool cThread::Start(Routine routine) {
  if (thread_.joinable()) {
    // A thread whose routine has already returned but was never joined is joined here, so the
    // object can start again.
    if (running_) return false;
    thread_.join();
  }
  queue_.Clear();
  suspendCount_ = 0;
  running_ = true;
  // Ids count up from 1; 0 marks an object with no thread.
  m_dwThreadId = gNextThreadId++;
  try {
    thread_ = std::thread([this, routine = std::move(routine)] {
      // Set on the new thread itself, so Current returns this object only there.
      tCurrent = this;
      RunGuarded(name_, routine);
      tCurrent = nullptr;
      // Cleared last, so Wait and Exit, which poll running_, only go on once the routine and its
      // guard are done.
      running_ = false;
    });
  } catch (const std::system_error&) {
    running_ = false;
    m_dwThreadId = 0;
    return false;
  }
  return true;
}

void cThread::Join() {
  if (thread_.joinable()) thread_.join();
  m_dwThreadId = 0;
}

void cThread::Wait() {
  if (!thread_.joinable()) return;
  while (running_) SleepMs(1);
  Join();
}

bool cThread::Suspend() {
  if (!thread_.joinable()) return true;
  // Only counts; the thread stops when it next reaches Gate. Calls nest: two Suspend calls need
  // two Resume calls.
  ++suspendCount_;
  return true;
}

bool cThread::Resume() {
  if (!thread_.joinable()) return true;
  if (suspendCount_ > 0) --suspendCount_;
  return true;
}

void cThread::Gate() {
  while (suspendCount_ > 0 && queue_.Empty()) SleepMs(1);
}

bool cThread::PostThreadMessage(std::uint32_t id, WPARAM w, LPARAM l) {
  // Posting to a thread whose routine has returned fails, and nothing is queued.
  if (!running_) return false;
  queue_.Post({id, w, l});
  return true;
}

bool cThread::PeekOwnMessage(Message& out) {
  Gate();
  return queue_.Peek(out);
}

void cThread::Exit() {
  if (!thread_.joinable()) return;
  Report("Exit A");
  // Cleared so that a suspended thread passes its gate and can see WM_QUIT.
  suspendCount_ = 0;
  Report("Exit B");
  PostThreadMessage(WM_QUIT);
  Report("Exit C");
  int polls = 0;
  bool reported = false;
  while (running_) {
    RunWaitHook();
    SleepMs(1);
    PostThreadMessage(WM_QUIT);
    // At about 1 ms per poll this warns once after roughly 200 ms and keeps waiting.
    if (++polls >= 200 && !reported) {
      // A thread cannot be killed safely here; say so and keep waiting for it.
      Report("thread " + name_ + " did not end within 200 ms", true);
      reported = true;
    }
  }
  Report("Exit D");
  Join();
  Report("Exit E");
}

bool PeekMessage(Message& out) {
  cThread* self = cThread::Current();
  // Threads without a cThread, such as the main thread, always get false.
  return self ? self->PeekOwnMessage(out) : false;
}

}  // namespace platform
