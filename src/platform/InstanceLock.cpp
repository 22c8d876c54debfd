#include "platform/InstanceLock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Clock.hpp"

namespace platform {

namespace {
// The folder of the lock files: the user's runtime folder, else a folder of
// the user's own in /tmp (the lock of every user in one shared folder could
// be planted by another).
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return "/tmp/tarvik-" + std::to_string(static_cast<unsigned long>(::getuid()));
}

// Opens the folder of the lock file, made when missing, only when it is a
// folder (not a link) of this user that no one else may write to.
int OpenOwnFolder(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 022) != 0)) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  return fd;
}

// The lock file at path opened without following a link; -1 when the
// folder is not the user's own or the file is no regular file.
int OpenLockFile(const std::string& path, int flags) {
  auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int dirFd = OpenOwnFolder(dir);
  if (dirFd < 0) return -1;
  int fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  ::close(dirFd);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  return fd;
}

// Whether process pid has the file (device and inode) open: the only
// process a stored id may name is one that holds the lock file.
bool HasFileOpen(int pid, const struct stat& file) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = ::opendir(fds.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    struct stat st {};
    if (e->d_name[0] != '.' && ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && st.st_dev == file.st_dev &&
        st.st_ino == file.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}
}  // namespace

std::string InstanceLock::PathForGameDir(const std::string& gameDir) {
  std::error_code ec;
  auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(gameDir, ec), ec).string();
  char name[64];
  std::snprintf(name, sizeof name, "/tarvik-%016zx.lock", std::hash<std::string>{}(abs));
  return LockFolder() + name;
}

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::TryAcquire() {
  if (fd_ >= 0) return Result::Acquired;
  int fd = OpenLockFile(path_, O_RDWR | O_CREAT);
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
  int fd = OpenLockFile(path_, O_RDONLY);
  if (fd < 0) return 0;
  char buf[32] = {};
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  struct stat file {};
  const bool statted = ::fstat(fd, &file) == 0;
  ::close(fd);
  if (n <= 0 || !statted) return 0;
  int pid = std::atoi(buf);
  if (pid <= 0 || ::kill(pid, 0) != 0 || !HasFileOpen(pid, file)) return 0;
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
