#pragma once
// Paths named by game files ("bmp\Block.bmp", Shift_JIS names) resolved to
// files on disk under the game folder: the path splits at backslashes and
// slashes, character by character (a double-byte character is never cut), each
// component matches case-insensitively (through a cached listing of each
// folder), and a name is tried as UTF-8 (converted from Shift_JIS) and as its
// raw bytes. A path that would leave the game folder ("..", an absolute path,
// a drive letter, a symbolic link that leads outside) is refused: games come
// from strangers.
#include <optional>
#include <string>
#include <vector>

// The path on disk of an existing file or folder, relative to the current
// folder (the game folder), or nothing when it does not exist or is refused.
std::optional<std::string> ResolveGamePath(const std::string& gamePath);
// The same look-up, telling a missing file from a refused path.
enum class GamePathStatus { Found, Missing, Refused };
struct GamePathLookup {
  GamePathStatus status = GamePathStatus::Missing;
  std::string path;  // the path on disk when found
};
GamePathLookup LookUpGamePath(const std::string& gamePath);
// The components of a game path as the resolver reads them (split at both
// separators, character by character, "." dropped); nothing when the path
// would leave the game folder.
std::optional<std::vector<std::string>> GamePathParts(const std::string& gamePath);
// Where a new file named by the game would go: existing folders resolved as
// above, the missing rest taken as UTF-8. Nothing when refused.
std::optional<std::string> GamePathForWrite(const std::string& gamePath);
// Forgets the cached folder listings (after the game folder changed on disk).
void ClearGamePathCache();
// The position of the last separator (backslash or '/') of a game path, read
// character by character as above; npos when there is none.
std::size_t LastPathSeparator(const std::string& gamePath);
