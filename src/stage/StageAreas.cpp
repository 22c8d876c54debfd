/*
 * Reads and builds area file names: SplitName cuts a path into its folder and its file name
 * without extension, and both functions work on the part after the name's last "-".
 */
#include "stage/StageAreas.hpp"

#include <cstdlib>

#include "data/GamePath.hpp"

namespace {
constexpr const char* kStageExtension = "stg4";

// The folder part (with its separator) and the file name without extension.
void SplitName(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t sep = LastPathSeparator(path);
  const std::size_t start = sep == std::string::npos ? 0 : sep + 1;
  folder = path.substr(0, start);
  name = path.substr(start);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
}
}  // namespace

int StageAreaNumber(const std::string& path) {
  std::string folder, name;
  SplitName(path, folder, name);
  const std::size_t dash = name.rfind('-');
  // For "maps/castle-3.stg4" the name is "castle-3" and the area is 3; "castle", "castle-" and
  // "castle-x" all give 1.
  if (dash == std::string::npos || dash + 1 >= name.size()) return 1;
  const std::string digits = name.substr(dash + 1);
  // Past six digits the area falls back to 1, so atoi never overflows an int.
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return 1;
  return std::atoi(digits.c_str());
}

std::string StageAreaPath(const std::string& path, int area) {
  std::string folder, name;
  SplitName(path, folder, name);
  const std::size_t dash = name.rfind('-');
  // StageAreaPath("maps/castle-3.stg4", 2) gives "maps/castle-2.stg4".
  if (dash != std::string::npos) name.resize(dash);
  return folder + name + "-" + std::to_string(area) + "." + kStageExtension;
}
