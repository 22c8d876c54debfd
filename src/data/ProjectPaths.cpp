#include "data/ProjectPaths.hpp"

#include <cstdio>
#include <filesystem>

#include "data/GamePath.hpp"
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
    std::error_code ec;
    if (p) fs::create_directory(*p, ec);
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

  std::error_code ec;
  fs::path source = fs::absolute(*ResolveGamePath(paths::kDefault), ec);
  fs::path target = fs::absolute("data", ec);
  // Copied under a temporary name and renamed, so an interrupted copy never
  // leaves a data folder that looks complete.
  fs::path staging = target;
  staging += ".partial";
  fs::remove_all(staging, ec);
  ec.clear();
  fs::copy(source, staging, fs::copy_options::recursive, ec);
  if (!ec) fs::rename(staging, target, ec);
  ClearGamePathCache();
  if (ec) {
    LogReport("copy of %s to %s failed: %s", source.c_str(), target.c_str(), ec.message().c_str());
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return false;
  }
  return true;
}
