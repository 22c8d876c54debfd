#include "data/ProjectPaths.hpp"

#include <cstdio>
#include <filesystem>

#include "data/GamePath.hpp"
#include "platform/FolderCopy.hpp"
#include "platform/Files.hpp"
#include "platform/MessageBox.hpp"
#include "core/Log.hpp"

namespace fs = std::filesystem;

namespace {
bool IsGameDirectory(const char* gamePath) {
  auto p = ResolveGamePath(gamePath);
  std::error_code ec;
  return p && fs::is_directory(*p, ec);
}
}  // namespace

std::string ChallengeStageName(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%02d-1.%s", paths::kChallengeStagePrefix, n, paths::kStageExt);
  return name;
}

void CreateWorkingFolders() {
  for (const char* folder : paths::kWorkingFolders) {
    if (IsGameDirectory(folder)) continue;
    auto p = GamePathForWrite(folder);
    std::string error;
    if (p && !platform::MakeFolders(*p, error)) LogReport("%s", error.c_str());
    ClearGamePathCache();
  }
}

bool CreateDefaultData() {
  if (IsGameDirectory(paths::kData)) return true;
  if (!IsGameDirectory(paths::kDefault)) return false;
  auto answer = platform::ShowMessageBox("デフォルトデータ作成の確認",
                                         "データが存在しません！デフォルトデータを作成しますか？\n",
                                         platform::BoxButtons::YesNo, platform::BoxAnswer::Yes);
  if (answer != platform::BoxAnswer::Yes) return false;

  const std::string source = *ResolveGamePath(paths::kDefault);
  const std::string target = "data";
  // Copied under a temporary name and renamed, so an interrupted copy never
  // leaves a data folder that looks complete. Links and special files of the
  // game folder are not game data: each is left out with a report line.
  const std::string staging = target + ".partial";
  platform::RemoveTree(staging);
  std::string error;
  bool ok = platform::CopyFolderTree(
      source, staging,
      [](const std::string& path, const char* why) { LogReport("%s: not copied: %s", path.c_str(), why); }, error);
  if (ok) ok = platform::RenameNoReplace(staging, target, error);
  ClearGamePathCache();
  if (!ok) {
    LogReport("copy of %s to %s failed: %s", source.c_str(), target.c_str(), error.c_str());
    platform::RemoveTree(staging);
    return false;
  }
  return true;
}
