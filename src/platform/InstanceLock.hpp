#pragma once
// The single-instance rule of one game folder: a lock file held with flock for
// the life of the process, holding the owner's process id, so that a second
// start can find and end the first.
#include <string>

namespace platform {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldByOther, Error };

  // The lock file for a game folder lives in the user's runtime folder, named
  // after a hash of the folder's absolute path.
  static std::string PathForGameDir(const std::string& gameDir);

  explicit InstanceLock(std::string path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  Result TryAcquire();
  // Process id written by the current holder, 0 when unknown or not running.
  int HolderPid() const;
  // Ends the holder (SIGKILL, as a forced end) and waits at most timeoutMs for
  // the lock to become free. False when the holder could not be signalled.
  bool EndHolder(int timeoutMs);
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
