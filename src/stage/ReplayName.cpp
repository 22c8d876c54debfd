/*
 * Builds a replay file name from the play record's stage file, its optional start point and the
 * local time. Numbered variants are tried until `exists` rejects one, with a cap at " (999)".
 */
#include "stage/ReplayName.hpp"

#include <cstdio>

#include "data/GamePath.hpp"
#include "data/GameProgress.hpp"
#include "stage/Replay.hpp"

namespace {
constexpr int kLastNumber = 999;

template <class... A>
std::string Format(const char* format, A... args) {
  char buf[64];
  // Output longer than 63 characters is cut by snprintf.
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}
}  // namespace

std::string DefaultReplayName(const GameProgress& p, const platform::LocalTime& t,
                              const std::function<bool(const std::string&)>& exists) {
  if (p.stageFile.empty()) return {};
  const std::size_t sep = LastPathSeparator(p.stageFile);
  std::string name = sep == std::string::npos ? p.stageFile : p.stageFile.substr(sep + 1);
  if (p.nStart[0] != 0) {
    // A trailing dot is kept after the start point. For example, "st1." with start values 12 and 3
    // becomes "st1_c012_3.".
    const bool dot = !name.empty() && name.back() == '.';
    if (dot) name.pop_back();
    name += Format("_c%03d_%d", p.nStart[1], p.nStart[2]);
    if (dot) name += '.';
  }
  std::string base = kReplayFolder + name;
  // Everything from the last dot of the whole path is cut; a path with no dot is left as it is.
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  base += Format("__%04d__%02d_%02d__%02d_%02d", t.year, t.month, t.day, t.hour, t.minute);
  std::string path = base + "." + kReplayExtension;
  // The first free name wins: the plain name, then " (2)" up to " (999)".
  for (int n = 2; exists(path); ++n) {
    // Every number is taken: no name is free, and none is written over.
    if (n > kLastNumber) return {};
    path = base + Format(" (%d).", n) + kReplayExtension;
  }
  return path;
}
