#pragma once
// For targets whose reader takes a file: a folder of the target's own, made
// the current folder (the game folder) once, and each input written into a
// file there before it is read.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzfolder {

// Enters a fresh temporary folder on the first call; the folder stays for
// the run.
inline const std::filesystem::path& Enter() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::current_path(pattern);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Writes the input to `name` (folders made) inside the folder; its absolute path.
inline std::string Put(const std::string& name, const char* data, std::size_t size) {
  const std::filesystem::path file = Enter() / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
  return file.string();
}

}  // namespace fuzzfolder
