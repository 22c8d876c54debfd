#pragma once
// The single-instance rule of one game folder: a lock file held with flock for
// the life of the process, holding the owner's process id, so that a second
// start can find and end the first.
#include <string>

namespace platform {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldByOther, Error };

  // The lock file for a game folder lives in the user's runtime folder (else
  // in /tmp/tarvik-UID, a folder of the user's own), named after a hash of the
  // folder's absolute path. The lock is taken only in a folder of this user
  // that no one else may write to, and never through a link.
  static std::string PathForGameDir(const std::string& gameDir);

  explicit InstanceLock(std::string path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  Result TryAcquire();
  // Process id written by the current holder, 0 when unknown, not running, or
  // not a process that has the lock file open (an id planted in the file
  // never names a process to be ended).
  int HolderPid() const;
  // Ends the holder and takes the lock: SIGTERM first, so that the holder
  // closes in order and saves; SIGKILL only when the lock is still held after
  // graceMs; then at most killWaitMs more. True only when this object holds
  // the lock at the end.
  bool EndHolder(int graceMs, int killWaitMs);
  void Release();

 private:
  // Tries to take the lock until timeoutMs have passed.
  bool AcquireWithin(int timeoutMs);

  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
