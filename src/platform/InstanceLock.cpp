#include "platform/InstanceLock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Clock.hpp"

namespace platform {

std::string InstanceLock::PathForGameDir(const std::string& gameDir) {
  std::error_code ec;
  auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(gameDir, ec), ec).string();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime && *runtime ? runtime : "/tmp";
  char name[64];
  std::snprintf(name, sizeof name, "/tarvik-%016zx.lock", std::hash<std::string>{}(abs));
  return dir + name;
}

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::TryAcquire() {
  if (fd_ >= 0) return Result::Acquired;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Result::Error;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return errno == EWOULDBLOCK ? Result::HeldByOther : Result::Error;
  }
  fd_ = fd;
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%d\n", static_cast<int>(::getpid()));
  if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, buf, n, 0) != n) {
    // The pid is a convenience for a second start; the lock itself holds.
  }
  return Result::Acquired;
}

int InstanceLock::HolderPid() const {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[32] = {};
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return 0;
  int pid = std::atoi(buf);
  if (pid <= 0 || ::kill(pid, 0) != 0) return 0;
  return pid;
}

bool InstanceLock::AcquireWithin(int timeoutMs) {
  std::uint32_t start = TimeMs();
  for (;;) {
    Result r = TryAcquire();
    if (r == Result::Acquired) return true;
    if (r == Result::Error || TimeMs() - start >= static_cast<std::uint32_t>(timeoutMs)) return false;
    SleepMs(1);
  }
}

bool InstanceLock::EndHolder(int graceMs, int killWaitMs) {
  int pid = HolderPid();
  if (pid == 0) return AcquireWithin(killWaitMs);
  if (::kill(pid, SIGTERM) != 0) return false;
  if (AcquireWithin(graceMs)) return true;
  if (::kill(pid, SIGKILL) != 0 && errno != ESRCH) return false;
  return AcquireWithin(killWaitMs);
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
