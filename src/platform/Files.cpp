/*
 * Confines relative paths to the current folder. OpenPath resolves them with openat2 and
 * RESOLVE_BENEATH, or falls back to OpenByComponents when that syscall is unavailable or
 * UseComponentWalk is on. Reading goes through ReadOnlyFile and ReadFileCapped. Writing goes
 * through PendingFile, which fills a private temporary beside the target and renames it over the
 * name on Commit; WriteFileAtomic chains those steps. A link that leads out surfaces as EXDEV or
 * ELOOP, which Why and ReadStatus::Refused report alike.
 */
#include "platform/Files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/UniqueFd.hpp"

namespace platform {

namespace {
using Fd = UniqueFd;

// Keeps writing after short writes and retries on EINTR. On false, errno holds the failing write's
// error.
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

// Splits on '/' and drops empty parts and ".", so "a//./b/" gives {a, b}. A leading '/' is lost,
// and ".." stays as a part for the callers to refuse.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  return parts;
}

// The game path opened one component at a time, no link followed: the
// kernel's own beneath-resolution is missing.
int OpenByComponents(const std::string& path, int flags, mode_t mode) {
  // An empty component list opens "." itself, using the final flags.
  const std::vector<std::string> parts = Components(path);
  const std::string last = parts.empty() ? "." : parts.back();
  // A component that is a link: refused as a link, not as a missing folder.
  auto linkRefused = [](int dir, const std::string& name) {
    struct stat st {};
    if (errno == ENOTDIR && ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
      errno = ELOOP;
  };
  int dir = AT_FDCWD;
  for (std::size_t i = 0;; ++i) {
    const bool final = i + 1 >= parts.size();
    const std::string& name = final ? last : parts[i];
    int fd = -1;
    // Refusing ".." keeps the walk from climbing above its starting folder.
    if (name == "..") {
      errno = EXDEV;
    } else {
      // Intermediate components are opened as O_PATH directories only. The caller's flags apply
      // just to the last name, always with O_NOFOLLOW.
      fd = final ? ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode)
                 : ::openat(dir, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) linkRefused(dir, name);
    }
    // errno is saved around the close, so the caller still sees the open's error.
    const int err = errno;
    // Each intermediate descriptor is closed once the next one exists. AT_FDCWD is never closed.
    if (dir != AT_FDCWD) ::close(dir);
    errno = err;
    if (fd < 0 || final) return fd;
    dir = fd;
  }
}

std::atomic<bool> gComponentWalk{false};

// Opens a path: a relative one beneath the current folder (links that stay
// inside it are followed, links out refused with EXDEV or ELOOP), an
// absolute one as it is.
int OpenPath(const std::string& path, int flags, mode_t mode = 0) {
  // Absolute paths get no confinement at all.
  if (!path.empty() && path[0] == '/') return ::open(path.c_str(), flags | O_CLOEXEC, mode);
  const std::string rel = path.empty() ? "." : path;
  if (gComponentWalk) return OpenByComponents(rel, flags, mode);
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  // openat2 rejects a nonzero mode without O_CREAT, so the mode is passed only when creating.
  how.mode = (flags & O_CREAT) ? mode : 0;
  // RESOLVE_BENEATH fails with EXDEV on any ".." or link that would leave the starting folder.
  // RESOLVE_NO_MAGICLINKS also refuses the /proc-style magic links.
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd = ::syscall(SYS_openat2, AT_FDCWD, rel.c_str(), &how, sizeof how);
  if (fd >= 0) return static_cast<int>(fd);
  // Only ENOSYS and EPERM, which mean the syscall itself cannot be used here, fall back to the
  // walk. Any other error is final.
  if (errno != ENOSYS && errno != EPERM) return -1;
  return OpenByComponents(rel, flags, mode);
}

// A path split into its folder and its last name.
struct Split {
  std::string folder, name;
};
// Examples: "a/b" gives {"a","b"}, "b" gives {".","b"} and "/b" gives {"/","b"}. "a/", "a/." and
// "a/.." give no name and return nullopt.
std::optional<Split> SplitLast(const std::string& path) {
  auto slash = path.rfind('/');
  Split s;
  if (slash == std::string::npos) {
    s = {".", path};
  } else {
    s = {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
  }
  if (s.name.empty() || s.name == "." || s.name == "..") return std::nullopt;
  return s;
}

// The two errors both confinement paths use for a refused link.
bool Refusal(int err) { return err == EXDEV || err == ELOOP; }

std::string Why(const std::string& what, int err) {
  if (Refusal(err)) return what + ": refused: a link on the way leads out of the game folder";
  return what + ": " + std::strerror(err);
}

// The folder of path, opened for the entries made in it.
int OpenFolderOf(const Split& s) { return OpenPath(s.folder, O_RDONLY | O_DIRECTORY); }
}  // namespace

const char* ReadStatusText(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: return "read";
    case ReadStatus::Missing: return "missing";
    case ReadStatus::TooLarge: return "too large";
    case ReadStatus::NotRegular: return "refused: not a regular file";
    case ReadStatus::Refused: return "refused: a link on the way leads out of the game folder";
    case ReadStatus::Failed: return "cannot be read";
  }
  return "cannot be read";
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path, ReadStatus& status) {
  // Non-blocking, so that opening a FIFO returns at once; the type test
  // below refuses it.
  int fd = OpenPath(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR counts as missing, because a file stands where a folder was expected. ENXIO comes
    // from opening something that is not a file, such as a socket.
    status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing
             : Refusal(errno)                   ? ReadStatus::Refused
             : errno == ENXIO                   ? ReadStatus::NotRegular
                                                : ReadStatus::Failed;
    return std::nullopt;
  }
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    status = statted ? ReadStatus::NotRegular : ReadStatus::Failed;
    ::close(fd);
    return std::nullopt;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  status = ReadStatus::Ok;
  // The size is taken once at open, and ReadFileCapped sizes its buffer by it.
  return ReadOnlyFile(fd, static_cast<std::uint64_t>(st.st_size));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Loops over short preads until n bytes arrive or the file ends, retrying on EINTR. It returns the
// count, so less than n means the end was reached, and -1 on an error. The file offset is never
// moved.
long long ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
  std::size_t got = 0;
  char* p = static_cast<char*>(out);
  while (got < n) {
    ssize_t r = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<long long>(got);
}

// The caller owns the returned descriptor; this object then closes nothing.
int ReadOnlyFile::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

ReadStatus ReadFileCapped(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::uint64_t& size) {
  bytes.clear();
  size = 0;
  ReadStatus status = ReadStatus::Failed;
  auto file = ReadOnlyFile::Open(path, status);
  if (!file) return status;
  size = file->Size();
  // The size is checked before anything is allocated, so an oversized file costs no memory. size
  // still reports its real length.
  if (size > maxBytes) return ReadStatus::TooLarge;
  bytes.resize(static_cast<std::size_t>(size));
  long long got = file->ReadAt(0, bytes.data(), bytes.size());
  if (got < 0) {
    bytes.clear();
    return ReadStatus::Failed;
  }
  // A file that shrank while it was read is taken as far as it went; one that
  // grew, as far as its size said.
  bytes.resize(static_cast<std::size_t>(got));
  return ReadStatus::Ok;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error) {
  auto file = PendingFile::Create(path, error);
  // If a step fails before Commit, the PendingFile's destructor removes the temporary.
  return file && file->Write(bytes.data(), bytes.size()) && file->Commit(error);
}

std::optional<PendingFile> PendingFile::Create(const std::string& path, std::string& error) {
  auto split = SplitLast(path);
  if (!split) {
    error = "cannot write " + path + ": not a file name";
    return std::nullopt;
  }
  Fd dir(OpenFolderOf(*split));
  if (dir.fd < 0) {
    error = Why("cannot write " + path, errno);
    return std::nullopt;
  }
  // A regular file already at the name keeps its permission bits; otherwise the mode is 0644. The
  // temporary is created 0600 and gets this mode only at Commit.
  mode_t mode = 0644;
  struct stat old {};
  if (::fstatat(dir.fd, split->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
    mode = old.st_mode & 07777;
  // A name of this write's own: made exclusively, so no file or link that
  // stands in the folder is ever opened.
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  // Tries up to 1000 names, each built from the process id and a counter shared by every write in
  // the process. Only EEXIST moves on to the next name; any other error stops at once.
  for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u", static_cast<int>(::getpid()), counter++);
    temp = split->name + suffix;
    fd = ::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Why("cannot create a temporary file for " + path, errno);
    return std::nullopt;
  }
  // The folder descriptor passes to the PendingFile, which closes it in Discard.
  const int dirFd = dir.fd;
  dir.fd = -1;
  return PendingFile(dirFd, fd, path, split->name, temp, mode);
}

PendingFile::PendingFile(int dirFd, int fd, std::string path, std::string name, std::string temp, unsigned mode)
    : dirFd_(dirFd), fd_(fd), path_(std::move(path)), name_(std::move(name)), temp_(std::move(temp)), mode_(mode) {}

PendingFile::PendingFile(PendingFile&& other) noexcept { *this = std::move(other); }

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
  if (this != &other) {
    Discard();
    dirFd_ = other.dirFd_;
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    name_ = std::move(other.name_);
    temp_ = std::move(other.temp_);
    mode_ = other.mode_;
    writeErrno_ = other.writeErrno_;
    // The moved-from object keeps its strings but no descriptors, so its Discard does nothing.
    other.dirFd_ = other.fd_ = -1;
  }
  return *this;
}

PendingFile::~PendingFile() { Discard(); }

// The temporary is unlinked only while its descriptor is still open, that is, before Commit. After
// Commit, only the folder gets closed here.
void PendingFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlinkat(dirFd_, temp_.c_str(), 0);
  }
  if (dirFd_ >= 0) ::close(dirFd_);
  fd_ = dirFd_ = -1;
}

bool PendingFile::Write(const void* bytes, std::size_t n) {
  if (fd_ < 0 || writeErrno_ != 0) return false;
  // The first error sticks, and every later Write, WriteAt and Commit fails with it. When write
  // left errno at 0, EIO stands in.
  if (!WriteAll(fd_, static_cast<const char*>(bytes), n)) writeErrno_ = errno != 0 ? errno : EIO;
  return writeErrno_ == 0;
}

bool PendingFile::WriteAt(std::uint64_t offset, const void* bytes, std::size_t n) {
  if (fd_ < 0 || writeErrno_ != 0) return false;
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    // pwrite leaves the file offset alone, so a later Write continues after the last Write, not
    // after this range.
    ssize_t w = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
    if (w < 0 && errno == EINTR) continue;
    // A zero-byte write is taken as EIO, so the loop cannot spin forever.
    if (w <= 0) {
      writeErrno_ = w < 0 ? errno : EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    offset += static_cast<std::uint64_t>(w);
  }
  return true;
}

bool PendingFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + path_ + ": already put in place";
    return false;
  }
  // The bytes reach the disk before the name points at them.
  bool ok = writeErrno_ == 0 && ::fchmod(fd_, mode_) == 0 && ::fsync(fd_) == 0;
  // Holds the fchmod or fsync error, unless a write had already failed.
  int savedErrno = writeErrno_ != 0 ? writeErrno_ : errno;
  // A failing close also fails the commit, even after a successful fsync.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  // The rename replaces whatever stands at the name (a link included) and
  // never writes through it.
  if (ok && ::renameat(dirFd_, temp_.c_str(), dirFd_, name_.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  // On failure, the temporary is removed and whatever stood at the name stays as it was.
  if (!ok) {
    ::unlinkat(dirFd_, temp_.c_str(), 0);
    error = "cannot write " + path_ + ": " + std::strerror(savedErrno);
  } else {
    // The rename itself reaches the disk with the folder.
    ::fsync(dirFd_);
  }
  // fd_ is already -1 here, so this only closes the folder.
  Discard();
  return ok;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  // Appends in place, with no temporary, creating the file 0644 if missing. O_NONBLOCK keeps a
  // FIFO at the name from blocking the open, and the fstat refuses anything but a regular file.
  Fd f(OpenPath(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644));
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return WriteAll(f.fd, bytes.data(), bytes.size());
}

// Creates each missing folder along path in turn, mode 0755, and accepts ones that already exist.
bool MakeFolders(const std::string& path, std::string& error) {
  const bool absolute = !path.empty() && path[0] == '/';
  std::string prefix = absolute ? "/" : "";
  for (const std::string& part : Components(path)) {
    // Each parent is reopened through OpenPath, so the folders made or found so far are checked
    // again for links leading out.
    Fd parent(OpenPath(prefix.empty() ? "." : prefix, O_PATH | O_DIRECTORY));
    if (parent.fd < 0) {
      error = Why("cannot make " + path, errno);
      return false;
    }
    // Builds the next prefix: "a/b" yields "a", then "a/b", and "/x/y" yields "/x", then "/x/y".
    prefix += (prefix.empty() || prefix == "/" ? "" : "/") + part;
    if (part == "..") {
      error = Why("cannot make " + path, EXDEV);
      return false;
    }
    // EEXIST is accepted even when a file or link holds the name. The final open below catches
    // that case.
    if (::mkdirat(parent.fd, part.c_str(), 0755) != 0 && errno != EEXIST) {
      error = Why("cannot make " + path, errno);
      return false;
    }
  }
  // What stands there now must be a folder reached without leaving.
  Fd made(OpenPath(path.empty() ? "." : path, O_PATH | O_DIRECTORY));
  if (made.fd < 0) {
    error = Why("cannot make " + path, errno);
    return false;
  }
  return true;
}

std::vector<std::string> FolderEntryNames(int folderFd) {
  std::vector<std::string> names;
  // The descriptor is duplicated because closedir closes the one fdopendir took, while the
  // caller's folderFd must stay open. The copy shares the read position, so rewinddir starts from
  // the first entry.
  int fd = ::dup(folderFd);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  ::rewinddir(d);
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    // Names come in readdir's order and are not sorted.
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  return names;
}

std::vector<std::string> ListFolder(const std::string& path) {
  Fd dir(OpenFolder(path));
  return dir.fd < 0 ? std::vector<std::string>() : FolderEntryNames(dir.fd);
}

int OpenFolder(const std::string& path) { return OpenPath(path.empty() ? "." : path, O_RDONLY | O_DIRECTORY); }

EntryKind EntryAt(const std::string& path) {
  auto split = SplitLast(path);
  // A path whose last name is empty, "." or ".." counts as a folder without looking at it.
  if (!split) return EntryKind::Folder;
  Fd dir(OpenPath(split->folder, O_PATH | O_DIRECTORY));
  // A missing folder on the way means Missing; a refused link or any other error means Other.
  if (dir.fd < 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
  struct stat st {};
  // With AT_SYMLINK_NOFOLLOW, a link at the name is reported as Link and never followed.
  if (::fstatat(dir.fd, split->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  return EntryKind::Other;
}

bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error) {
  auto a = SplitLast(from), b = SplitLast(to);
  if (!a || !b) {
    error = "cannot rename " + from + ": not a file name";
    errno = EINVAL;
    return false;
  }
  Fd da(OpenPath(a->folder, O_PATH | O_DIRECTORY)), db(OpenPath(b->folder, O_PATH | O_DIRECTORY));
  if (da.fd < 0 || db.fd < 0 ||
      ::renameat2(da.fd, a->name.c_str(), db.fd, b->name.c_str(), RENAME_NOREPLACE) != 0) {
    // errno is restored after the message is built, so the caller can test it, for instance for
    // EEXIST.
    int err = errno;
    error = Why("cannot rename " + from + " to " + to, err);
    errno = err;
    return false;
  }
  return true;
}

// From then on, every relative OpenPath walks components instead of trying openat2. The flag is
// atomic because every open reads it.
void UseComponentWalk(bool on) { gComponentWalk = on; }

bool ChangeDir(const std::string& dir, std::string& error) {
  // chdir is called directly, with no confinement; relative paths opened afterwards are confined
  // beneath the new folder.
  if (::chdir(dir.c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
}

LocalTime ToLocalTime(std::int64_t secondsSince1970) {
  std::time_t secs = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  // Uses the process's local time zone. The fields are shifted to calendar form: the full year,
  // month 1..12, and weekday 0 for Sunday.
  localtime_r(&secs, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform
