/*
 * Copies a folder tree through directory descriptors. CopyFolderTree refuses an existing
 * destination, makes it and opens both roots with OpenFolder, then hands them to a Copier.
 * Copier::CopyFolder looks at each entry with fstatat without following links. Each entry is
 * reported to skipped, copied by CopyFile, or made and opened as a subfolder and walked
 * recursively. Every open below the roots is relative to a parent descriptor and uses O_NOFOLLOW,
 * so an entry swapped for a link after its check fails instead of being followed. The first error
 * stops the walk and its message is passed back.
 */
#include "platform/FolderCopy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Files.hpp"
#include "platform/UniqueFd.hpp"

namespace platform {

namespace {
// The root is depth 0, so a folder met while listing a folder at depth 64 is reported to skipped
// rather than entered.
constexpr int kMaxDepth = 64;  // deeper trees are left out, not followed for ever

using Fd = UniqueFd;

struct Copier {
  const std::function<void(const std::string&, const char*)>& skipped;
  std::string error;

  // Call this right after the failing system call, before anything else can change errno.
  bool Fail(const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
  }

  bool CopyFile(int fromDir, int toDir, const std::string& name, const std::string& shown, mode_t mode) {
    // O_NONBLOCK keeps this open from waiting if the entry became a FIFO after fstatat; the fstat
    // check below then skips it.
    Fd in(::openat(fromDir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) return Fail("cannot read " + shown);
    if (!S_ISREG(st.st_mode)) {
      skipped(shown, "not a regular file");
      return true;
    }
    // O_EXCL fails if anything already stands at the name. Adding 0600 keeps the copy writable by
    // its owner, so a source mode of 0444 becomes 0644.
    Fd out(::openat(toDir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, (mode & 0777) | 0600));
    if (out.fd < 0) return Fail("cannot make " + shown);
    std::vector<char> buf(1 << 16);
    for (;;) {
      ssize_t r = ::read(in.fd, buf.data(), buf.size());
      // An interrupted read is retried, and the inner loop finishes short writes by advancing
      // done.
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return Fail("cannot read " + shown);
      if (r == 0) return true;
      for (ssize_t done = 0; done < r;) {
        ssize_t w = ::write(out.fd, buf.data() + done, static_cast<std::size_t>(r - done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return Fail("cannot write " + shown);
        done += w;
      }
    }
  }

  bool CopyFolder(int fromDir, int toDir, const std::string& shown, int depth) {
    for (const std::string& name : FolderEntryNames(fromDir)) {
      const std::string path = shown + "/" + name;
      struct stat st {};
      if (::fstatat(fromDir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Fail("cannot read " + path);
      if (S_ISLNK(st.st_mode)) {
        skipped(path, "a symbolic link");
      } else if (S_ISREG(st.st_mode)) {
        if (!CopyFile(fromDir, toDir, name, path, st.st_mode)) return false;
      } else if (!S_ISDIR(st.st_mode)) {
        skipped(path, "not a regular file");
      } else if (depth >= kMaxDepth) {
        skipped(path, "folders nested too deep");
      } else {
        // Owner rwx is added so the copy can be filled even from a read-only source folder, so
        // 0555 becomes 0755.
        if (::mkdirat(toDir, name.c_str(), (st.st_mode & 0777) | 0700) != 0) return Fail("cannot make " + path);
        Fd from(::openat(fromDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Fd to(::openat(toDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (from.fd < 0 || to.fd < 0) return Fail("cannot open " + path);
        if (!CopyFolder(from.fd, to.fd, path, depth + 1)) return false;
      }
    }
    return true;
  }
};

}  // namespace

bool CopyFolderTree(const std::string& from, const std::string& to,
                    const std::function<void(const std::string& path, const char* why)>& skipped, std::string& error) {
  // EntryAt does not follow a final link, so a dangling link at to also fails here before anything
  // is made.
  if (EntryAt(to) != EntryKind::Missing) {
    error = "cannot make " + to + ": it exists";
    return false;
  }
  if (!MakeFolders(to, error)) return false;
  // Both reached as every path is (Files.hpp); inside them, nothing is
  // followed.
  Fd fromFd(OpenFolder(from)), toFd(OpenFolder(to));
  if (fromFd.fd < 0 || toFd.fd < 0) {
    error = "cannot open " + (fromFd.fd < 0 ? from : to) + ": " + std::strerror(errno);
    return false;
  }
  Copier copier{skipped, {}};
  if (!copier.CopyFolder(fromFd.fd, toFd.fd, from, 0)) {
    error = copier.error;
    return false;
  }
  ::syncfs(toFd.fd);
  return true;
}

bool RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return !ec;
}

}  // namespace platform
