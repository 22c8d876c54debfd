#pragma once
// Thread message queues with the semantics the game code expects from window
// messages: Post returns at once, Send waits until the receiving thread has
// handled the message and hands back its answer.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Messages.hpp"

namespace platform {

struct Message {
  std::uint32_t id = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class MessageQueue {
 public:
  void Post(const Message& msg);
  // Takes the oldest message without waiting; false when the queue is empty.
  bool Peek(Message& out);
  // Waits at most timeoutMs for a message.
  bool Wait(Message& out, int timeoutMs);
  bool Empty() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Message> queue_;
};

// The main window as a message target: a queue that only the owning (main)
// thread drains, and the window procedure that handles what it takes.
class MainWindowTarget {
 public:
  using Procedure = std::function<LRESULT(std::uint32_t, WPARAM, LPARAM)>;

  static MainWindowTarget& Get();

  void SetProcedure(Procedure proc);
  // The calling thread becomes the one that serves the window's messages.
  void BindToCurrentThread();
  bool IsOwnerThread() const;

  bool Post(std::uint32_t id, WPARAM w = 0, LPARAM l = 0);
  // Runs the procedure directly on the owner thread; from any other thread the
  // request is queued and the caller waits for the owner to serve it. Once the
  // window is gone the answer is 0 at once, so no thread waits forever.
  LRESULT Send(std::uint32_t id, WPARAM w = 0, LPARAM l = 0);
  // Runs a task on the owner thread the way Send runs a message: at once on
  // the owner, otherwise queued while the caller waits. Nothing when no thread
  // serves the window (none bound, or the window is gone).
  std::optional<LRESULT> RunOnOwner(std::function<LRESULT()> task);

  // Owner thread: takes one posted message (false when none) ...
  bool Peek(Message& out);
  // ... hands it to the procedure, and answers every waiting Send. Only the
  // owner thread serves the sends: on any other thread ServeSent does nothing,
  // so the window procedure never runs on a worker.
  LRESULT Dispatch(const Message& msg);
  void ServeSent();
  bool HasPending() const;
  // Owner thread: whether the procedure now runs for another thread's Send
  // (that thread waits for the answer).
  bool ServingSentCall() const { return servingSent_ > 0; }

  // After the window is destroyed, Send answers 0 and Post fails; the messages
  // still queued are dropped, so the quit message is the next the loop sees.
  void Close();
  void PostQuit(int exitCode);
  void Reopen();

 private:
  struct SentCall {
    Message msg;
    std::function<LRESULT()> task;  // run instead of the procedure when set
    LRESULT result = 0;
    bool done = false;
  };
  bool IsOwnerThreadLocked() const;
  // Queues a call for the owner thread and waits for its answer; nothing
  // when the window is gone.
  std::optional<LRESULT> SendAndWait(const std::shared_ptr<SentCall>& call);

  mutable std::mutex mutex_;
  std::condition_variable doneCv_;
  std::deque<Message> posted_;
  std::deque<std::shared_ptr<SentCall>> sent_;
  Procedure proc_;
  std::thread::id owner_;
  bool bound_ = false;
  bool closed_ = false;
  int servingSent_ = 0;  // owner thread only
};

}  // namespace platform
