/*
 * Implements two mutex-guarded queues. MessageQueue is a plain blocking queue whose readers take
 * the oldest message. MainWindowTarget holds posted messages and sent calls: any thread may post
 * or send, but only the thread bound by BindToCurrentThread takes them, with Peek and Dispatch for
 * posted ones and ServeSent for sent ones. Each sender sleeps on one shared condition variable
 * until its call is marked done or the target closes. Sends are queued only after a thread is
 * bound.
 */
#include "platform/MessageQueue.hpp"

#include <chrono>

namespace platform {

void MessageQueue::Post(const Message& msg) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(msg);
  }
  // Notified after unlocking, so the woken reader does not block on the mutex.
  cv_.notify_one();
}

bool MessageQueue::Peek(Message& out) {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

bool MessageQueue::Wait(Message& out, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The predicate skips spurious wakeups and returns at once when a message is already queued;
  // false after timeoutMs with the queue still empty.
  if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue_.empty(); }))
    return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

bool MessageQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

void MessageQueue::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

MainWindowTarget& MainWindowTarget::Get() {
  static MainWindowTarget target;
  return target;
}

void MainWindowTarget::SetProcedure(Procedure proc) {
  std::lock_guard lock(mutex_);
  proc_ = std::move(proc);
}

void MainWindowTarget::BindToCurrentThread() {
  std::lock_guard lock(mutex_);
  owner_ = std::this_thread::get_id();
  bound_ = true;
}

bool MainWindowTarget::IsOwnerThreadLocked() const { return bound_ && owner_ == std::this_thread::get_id(); }

bool MainWindowTarget::IsOwnerThread() const {
  std::lock_guard lock(mutex_);
  return IsOwnerThreadLocked();
}

bool MainWindowTarget::Post(std::uint32_t id, WPARAM w, LPARAM l) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  posted_.push_back({id, w, l});
  return true;
}

std::optional<LRESULT> MainWindowTarget::SendAndWait(const std::shared_ptr<SentCall>& call) {
  std::unique_lock lock(mutex_);
  if (closed_ || !bound_) return std::nullopt;
  sent_.push_back(call);
  // Close wakes this wait too; a call it dropped is never done, so the sender gets nothing instead
  // of waiting forever.
  doneCv_.wait(lock, [&] { return call->done || closed_; });
  if (!call->done) return std::nullopt;
  return call->result;
}

LRESULT MainWindowTarget::Send(std::uint32_t id, WPARAM w, LPARAM l) {
  // On the owner the procedure runs directly, because a queued call would wait for a thread that
  // is itself waiting.
  if (IsOwnerThread()) return Dispatch({id, w, l});
  auto call = std::make_shared<SentCall>();
  call->msg = {id, w, l};
  return SendAndWait(call).value_or(0);
}

std::optional<LRESULT> MainWindowTarget::RunOnOwner(std::function<LRESULT()> task) {
  if (IsOwnerThread()) return task();
  auto call = std::make_shared<SentCall>();
  call->task = std::move(task);
  return SendAndWait(call);
}

bool MainWindowTarget::Peek(Message& out) {
  std::lock_guard lock(mutex_);
  if (posted_.empty()) return false;
  out = posted_.front();
  posted_.pop_front();
  return true;
}

LRESULT MainWindowTarget::Dispatch(const Message& msg) {
  Procedure proc;
  {
    std::lock_guard lock(mutex_);
    proc = proc_;
  }
  return proc ? proc(msg.id, msg.wParam, msg.lParam) : 0;
}

void MainWindowTarget::ServeSent() {
  for (;;) {
    std::shared_ptr<SentCall> call;
    {
      std::lock_guard lock(mutex_);
      if (sent_.empty() || !IsOwnerThreadLocked()) return;
      call = sent_.front();
      sent_.pop_front();
    }
    // Counts nesting, so ServingSentCall stays true until the outermost sent call returns, even
    // when one throws.
    struct Serving {
      int& depth;
      explicit Serving(int& d) : depth(d) { ++depth; }
      ~Serving() { --depth; }
    };
    LRESULT result;
    {
      Serving serving(servingSent_);
      result = call->task ? call->task() : Dispatch(call->msg);
    }
    {
      std::lock_guard lock(mutex_);
      call->result = result;
      call->done = true;
    }
    // Every sender waits on the same condition variable and checks only its own call, so all of
    // them are woken.
    doneCv_.notify_all();
  }
}

bool MainWindowTarget::HasPending() const {
  std::lock_guard lock(mutex_);
  return !posted_.empty() || !sent_.empty();
}

void MainWindowTarget::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    posted_.clear();
    sent_.clear();
  }
  doneCv_.notify_all();
}

// Unlike Post, this ignores closed_, so the quit message still reaches the loop after Close.
void MainWindowTarget::PostQuit(int exitCode) {
  std::lock_guard lock(mutex_);
  posted_.push_back({WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

void MainWindowTarget::Reopen() {
  std::lock_guard lock(mutex_);
  closed_ = false;
  posted_.clear();
  sent_.clear();
}

}  // namespace platform
