#include "shell/InstalledGame.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

bool IsGameFolder(const std::string& dir) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(dir) / "data" / "System.dat", ec) ||
         fs::is_regular_file(fs::path(dir) / "default" / "System.dat", ec);
}

std::string UserGameFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/tarvik/game";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/tarvik/game";
  return {};
}

std::string InstalledGameFolder(const std::string& programPath) {
  fs::path game = fs::path(programPath).parent_path().parent_path() / "share" / "tarvik" / "game";
  return IsGameFolder(game.string()) ? game.string() : std::string();
}

std::string PrepareInstalledGame(const std::string& programPath, std::string& error) {
  std::string installed = InstalledGameFolder(programPath);
  if (installed.empty()) {
    error = "no game in the current folder, and no installed default game";
    return {};
  }
  std::string user = UserGameFolder();
  if (user.empty()) {
    error = "neither XDG_DATA_HOME nor HOME is set";
    return {};
  }
  std::error_code ec;
  if (fs::exists(user, ec)) return user;
  // Copied under a temporary name and renamed, so that a broken copy never
  // stands as the user's game.
  fs::path partial = user + ".partial-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  fs::create_directories(fs::path(user).parent_path(), ec);
  if (!ec) fs::copy(installed, partial, fs::copy_options::recursive, ec);
  // The installed files are read-only; the copy is the player's to write in.
  if (!ec)
    for (auto it = fs::recursive_directory_iterator(partial, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  if (!ec) fs::permissions(partial, fs::perms::owner_all, fs::perm_options::add, ec);
  if (!ec) fs::rename(partial, user, ec);
  if (ec) {
    error = "cannot copy " + installed + " to " + user + ": " + ec.message();
    fs::remove_all(partial, ec);
    return {};
  }
  return user;
}
