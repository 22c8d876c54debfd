#include "platform/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {

namespace {
// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

ReadStatus ReadFileCapped(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::uint64_t& size) {
  bytes.clear();
  size = 0;
  // Non-blocking, so that a FIFO planted in a game folder is refused (not a
  // regular file) instead of waiting forever for a writer.
  Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (f.fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return ReadStatus::Failed;
  size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) return ReadStatus::TooLarge;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t r = ::read(f.fd, bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return ReadStatus::Failed;
    if (r == 0) break;  // the file shrank while it was read
    got += static_cast<std::size_t>(r);
  }
  bytes.resize(got);
  // A file that grew while it was read is taken as far as its size said.
  return ReadStatus::Ok;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string temp = path + ".tmp";
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;
  Fd f(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (f.fd < 0) {
    error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  // The bytes reach the disk before the name points at them.
  bool ok = WriteAll(f.fd, bytes.data(), bytes.size()) && ::fchmod(f.fd, mode) == 0 && ::fsync(f.fd) == 0;
  int savedErrno = errno;
  ok = ::close(f.fd) == 0 && ok;
  f.fd = -1;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write " + path + ": " + std::strerror(savedErrno);
    return false;
  }
  // The rename itself reaches the disk with the folder.
  Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

bool ChangeDir(const std::string& dir, std::string& error) {
  if (::chdir(dir.c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
}

LocalTime ToLocalTime(std::int64_t secondsSince1970) {
  std::time_t secs = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  localtime_r(&secs, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform
