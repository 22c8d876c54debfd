#include "shell/InstalledGame.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/FileRead.hpp"
#include "platform/FolderCopy.hpp"

namespace fs = std::filesystem;

// The installed game's stamp (written by the build): the copy is refreshed
// when its own differs.
constexpr const char* kGameStamp = "GameStamp.txt";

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

namespace {

constexpr const char* kPartialMark = ".partial-";

// Names a folder beside `path` that nothing else uses.
std::string PartialName(const std::string& path) {
  return path + kPartialMark + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Removes the partial copies that a copy or refresh cut short (the program
// killed on the way) left beside `path`.
void RemoveLeftoverPartials(const std::string& path) {
  const fs::path p(path);
  const std::string prefix = p.filename().string() + kPartialMark;
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (auto it = fs::directory_iterator(p.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) leftovers.push_back(it->path());
  for (const fs::path& leftover : leftovers) platform::RemoveTree(leftover.string());
}

// Copies the installed game to `to`, every file the player's to write in
// (the installed files are read-only).
void CopyGame(const std::string& installed, const fs::path& to, std::error_code& ec) {
  std::string error;
  errno = 0;
  if (!platform::CopyFolderTree(installed, to.string(), [](const std::string&, const char*) {}, error))
    ec = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

std::string ReadStamp(const fs::path& game) {
  std::string stamp;
  if (!ReadWholeFile((game / kGameStamp).string(), FileKind::Settings, stamp)) return {};
  return stamp.substr(0, stamp.find('\n'));
}

// Puts the installed game in place of the user's copy's game files: each
// file and folder the installed game holds replaces the copy's whole (so no
// stage of an older game is left to be played), and data/ goes, to be made
// again from the new default/ at start. The player's own files (user_data/
// with the saves, options, rankings and replays; the report) stay. The stamp
// comes last, so a refresh cut short is made again at the next start.
void RefreshCopy(const std::string& installed, const fs::path& user, std::error_code& ec) {
  const fs::path fresh = PartialName(user.string());
  CopyGame(installed, fresh, ec);
  if (!ec) fs::remove_all(user / "data", ec);
  // Names taken first: the folder is not read while its entries move out.
  std::vector<fs::path> names;
  for (auto it = fs::directory_iterator(fresh, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename() != kGameStamp && it->path().filename() != "user_data")
      names.push_back(it->path().filename());
  for (const fs::path& name : names) {
    if (!ec) fs::remove_all(user / name, ec);
    if (!ec) fs::rename(fresh / name, user / name, ec);
  }
  if (!ec) fs::rename(fresh / kGameStamp, user / kGameStamp, ec);
  std::error_code ignored;
  fs::remove_all(fresh, ignored);
}

}  // namespace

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
  return PrepareGameCopy(installed, user, error) ? user : std::string();
}

bool PrepareGameCopy(const std::string& game, const std::string& copy, std::string& error) {
  RemoveLeftoverPartials(copy);
  std::error_code ec;
  if (fs::exists(copy, ec)) {
    const std::string stamp = ReadStamp(game);
    if (stamp.empty() || stamp == ReadStamp(copy)) return true;
    RefreshCopy(game, copy, ec);
    if (ec) error = "cannot refresh " + copy + " from " + game + ": " + ec.message();
    return true;
  }
  // Copied under a temporary name and renamed, so that a broken copy never
  // stands as the game's copy.
  fs::path partial = PartialName(copy);
  fs::create_directories(fs::path(copy).parent_path(), ec);
  if (!ec) CopyGame(game, partial, ec);
  if (!ec) fs::rename(partial, copy, ec);
  if (ec) {
    error = "cannot copy " + game + " to " + copy + ": " + ec.message();
    fs::remove_all(partial, ec);
    return false;
  }
  return true;
}
