#pragma once
// Whole files in and out: a read that refuses a file larger than the caller
// can hold before it allocates anything, and the one write that replaces a
// file atomically (a crash leaves the old file or the new one, never half).
#include <cstdint>
#include <string>

namespace platform {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads the file at path into bytes when it holds at most maxBytes. size gets
// the file's size as the file system tells it (also when it is too large).
ReadStatus ReadFileCapped(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::uint64_t& size);

// Writes bytes to a temporary file in the same folder, flushes it to the disk,
// gives it the permissions of the file it replaces, renames it over path and
// flushes the folder. On failure the old file is untouched, the temporary file
// is gone and error says why.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error);

// Makes dir the current folder. False with a reason when it cannot.
bool ChangeDir(const std::string& dir, std::string& error);

// The local calendar time of a count of seconds since 1970.
struct LocalTime {
  int year = 0, month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0;
};
LocalTime ToLocalTime(std::int64_t secondsSince1970);

}  // namespace platform
