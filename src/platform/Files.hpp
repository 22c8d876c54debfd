#pragma once
// The one way files are touched. A relative path is a path in the game folder
// (the current folder): it is opened beneath that folder, and a symbolic link
// that leads out of it is refused at whatever component it stands. An absolute
// path is one the player named (a command-line option) or the program built
// from such a folder: its folders are taken as they are, and only its last
// component is kept from following a link. Only regular files are read (a
// FIFO or a device never blocks the program), never larger than the caller
// can hold, and every write replaces its file atomically (a crash leaves the
// old file or the new one, never half, and never writes through a link).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ReadStatus {
  Ok,
  Missing,     // no such file
  TooLarge,    // larger than the caller allows
  NotRegular,  // a folder, FIFO, socket or device
  Refused,     // a link on the way leads out of the game folder
  Failed,      // any other error
};
const char* ReadStatusText(ReadStatus status);

// A regular file open for reading; closed when the object goes.
class ReadOnlyFile {
 public:
  static std::optional<ReadOnlyFile> Open(const std::string& path, ReadStatus& status);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ~ReadOnlyFile();
  std::uint64_t Size() const { return size_; }
  // Reads at most n bytes at offset; the count read, or -1 on an error.
  long long ReadAt(std::uint64_t offset, void* out, std::size_t n) const;
  // Hands the descriptor over to a caller that closes it.
  int Release();

 private:
  ReadOnlyFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Reads the regular file at path into bytes when it holds at most maxBytes.
// size gets the file's size as the file system tells it (also when it is too
// large).
ReadStatus ReadFileCapped(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::uint64_t& size);

// Writes bytes to a fresh temporary file of its own in the same folder (made
// exclusively, never through a link), flushes it to the disk, gives it the
// permissions of the file it replaces, renames it over path (a link standing
// at path is replaced, its target untouched) and flushes the folder. On
// failure the old file is untouched, the temporary file is gone and error
// says why.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error);

// A file written in parts and put in place at once, as WriteFileAtomic puts
// its bytes: the parts go to a fresh temporary of its own beside path, and
// Commit flushes it and renames it over path. Dropped uncommitted, the
// temporary goes and path is untouched.
class PendingFile {
 public:
  static std::optional<PendingFile> Create(const std::string& path, std::string& error);
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&& other) noexcept;
  ~PendingFile();
  // Appends bytes; false once a write failed (Commit then fails too, saying why).
  bool Write(const void* bytes, std::size_t n);
  // Writes bytes at offset, leaving the append position where it was.
  bool WriteAt(std::uint64_t offset, const void* bytes, std::size_t n);
  bool Commit(std::string& error);

 private:
  PendingFile(int dirFd, int fd, std::string path, std::string name, std::string temp, unsigned mode);
  void Discard();
  int dirFd_ = -1, fd_ = -1;
  std::string path_, name_, temp_;
  unsigned mode_ = 0644;
  int writeErrno_ = 0;  // why the first failed write failed
};

// Appends a line to the regular file at path (made when missing), never
// through a link. False when it cannot.
bool AppendToFile(const std::string& path, const std::string& bytes);

// Makes the folder at path and the folders on the way to it that are missing.
// A component that is a link leading out of the game folder, or not a folder,
// fails with error saying why.
bool MakeFolders(const std::string& path, std::string& error);

// The folder at path opened for reading its entries, as paths are resolved
// above; -1 with errno when it cannot be. The caller closes it.
int OpenFolder(const std::string& path);

// The names in the folder open as folderFd ("." and ".." left out).
std::vector<std::string> FolderEntryNames(int folderFd);
// The names in the folder at path, reached as above; none when it cannot be
// opened.
std::vector<std::string> ListFolder(const std::string& path);

// What stands at path, without following a final link.
enum class EntryKind { Missing, File, Folder, Link, Other };
EntryKind EntryAt(const std::string& path);

// Gives the entry at from the name to, never replacing what stands at to
// (false, with errno EEXIST, when something does).
bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error);

// Resolves game paths one component at a time, as on a kernel without
// beneath-resolution (tests run both ways with it).
void UseComponentWalk(bool on);

// Makes dir the current folder. False with a reason when it cannot.
bool ChangeDir(const std::string& dir, std::string& error);

// The local calendar time of a count of seconds since 1970.
struct LocalTime {
  int year = 0, month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0;
};
LocalTime ToLocalTime(std::int64_t secondsSince1970);

}  // namespace platform
