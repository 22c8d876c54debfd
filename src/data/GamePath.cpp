#include "data/GamePath.hpp"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/Log.hpp"
#include "core/Text.hpp"
#include "platform/Files.hpp"

namespace fs = std::filesystem;

namespace {
std::mutex gCacheMutex;
// Folder on disk -> its entries (lower-case name -> real name).
std::unordered_map<std::string, std::unordered_map<std::string, std::string>> gListings;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return s;
}

const std::unordered_map<std::string, std::string>& Listing(const std::string& dir) {
  auto it = gListings.find(dir);
  if (it != gListings.end()) return it->second;
  // Listed beneath the game folder: a linked folder that leads out of it is
  // not even listed.
  std::unordered_map<std::string, std::string> entries;
  for (std::string& name : platform::ListFolder(dir)) {
    std::string key = Lower(name);
    entries.emplace(std::move(key), std::move(name));
  }
  return gListings.emplace(dir, std::move(entries)).first->second;
}

// Splits a game path into components; nothing when it leaves the game folder.
// The path is read character by character: the second byte of a double-byte
// character may be 0x5C (as in ソ, 表, 能) and is never a separator.
std::optional<std::vector<std::string>> Split(const std::string& gamePath) {
  const std::string& p = gamePath;
  bool refused = p.empty() || p[0] == '/' || p[0] == '\\' || (p.size() >= 2 && p[1] == ':');
  std::vector<std::string> parts;
  std::string part;
  auto endPart = [&] {
    if (part == "..") refused = true;
    else if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  for (std::size_t i = 0; i < p.size() && !refused; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsSjisLead(c) && i + 1 < p.size()) {
      part += p[i];
      part += p[++i];
    } else if (c == '\\' || c == '/') {
      endPart();
    } else {
      part += p[i];
    }
  }
  endPart();
  if (refused) {
    LogReport("refused path outside the game folder: %s", SjisToUtf8(gamePath).c_str());
    return std::nullopt;
  }
  return parts;
}

// False (with a report line) when path, relative to the game folder (the
// current folder), really lies outside it: a symbolic link inside the game
// folder may lead anywhere.
bool InsideGameFolder(const std::string& path, const std::string& gamePath) {
  std::error_code ec;
  const fs::path root = fs::canonical(".", ec);
  if (ec) return false;
  const fs::path real = fs::weakly_canonical(fs::absolute(path), ec);
  if (ec) return false;
  auto r = root.begin();
  auto p = real.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == real.end() || *p != *r) {
      LogReport("refused path outside the game folder: %s", SjisToUtf8(gamePath).c_str());
      return false;
    }
  return true;
}

std::string Join(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }

// The real name of one component in dir: as UTF-8, then as raw bytes.
std::optional<std::string> Match(const std::string& dir, const std::string& part) {
  const auto& entries = Listing(dir);
  for (const std::string& candidate : {SjisToUtf8(part), part}) {
    auto it = entries.find(Lower(candidate));
    if (it != entries.end()) return it->second;
  }
  return std::nullopt;
}
}  // namespace

GamePathLookup LookUpGamePath(const std::string& gamePath) {
  auto parts = Split(gamePath);
  if (!parts) return {GamePathStatus::Refused, {}};
  std::lock_guard lock(gCacheMutex);
  std::string path;
  for (const auto& part : *parts) {
    auto real = Match(path, part);
    if (!real) return {GamePathStatus::Missing, {}};
    path = Join(path, *real);
  }
  if (path.empty()) return {GamePathStatus::Found, "."};
  if (!InsideGameFolder(path, gamePath)) return {GamePathStatus::Refused, {}};
  return {GamePathStatus::Found, path};
}

std::optional<std::string> ResolveGamePath(const std::string& gamePath) {
  GamePathLookup found = LookUpGamePath(gamePath);
  if (found.status != GamePathStatus::Found) return std::nullopt;
  return found.path;
}

std::optional<std::vector<std::string>> GamePathParts(const std::string& gamePath) { return Split(gamePath); }

std::optional<std::string> GamePathForWrite(const std::string& gamePath) {
  auto parts = Split(gamePath);
  if (!parts) return std::nullopt;
  std::lock_guard lock(gCacheMutex);
  std::string path;
  bool existing = true;
  for (const auto& part : *parts) {
    std::optional<std::string> real = existing ? Match(path, part) : std::nullopt;
    if (!real) {
      existing = false;
      real = SjisToUtf8(part);
    }
    path = Join(path, *real);
  }
  // The folders on the way may gain entries (the file, or folders made for
  // it), so they are listed again on their next use.
  for (fs::path dir = fs::path(path).parent_path();; dir = dir.parent_path()) {
    gListings.erase(dir.string());
    if (dir.empty()) break;
  }
  if (path.empty()) return std::string(".");
  if (!InsideGameFolder(path, gamePath)) return std::nullopt;
  return path;
}

void ClearGamePathCache() {
  std::lock_guard lock(gCacheMutex);
  gListings.clear();
}

std::size_t LastPathSeparator(const std::string& gamePath) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < gamePath.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(gamePath[i]);
    if (IsSjisLead(c) && i + 1 < gamePath.size())
      ++i;
    else if (c == '\\' || c == '/')
      last = i;
  }
  return last;
}
