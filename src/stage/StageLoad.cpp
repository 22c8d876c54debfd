#include "stage/StageLoad.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/GamePath.hpp"
#include "platform/MessageQueue.hpp"
#include "platform/Messages.hpp"
#include "shell/core/Log.hpp"
#include "shell/core/Text.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstVersionWithCheckedEnd = 174;

bool IsAbsolute(const std::string& name) { return !name.empty() && name[0] == '/'; }

// The file on disk for a stage path: absolute paths as they are, game paths
// through the resolver.
std::optional<std::string> DiskPath(const std::string& name) {
  if (IsAbsolute(name)) {
    std::error_code ec;
    if (fs::is_regular_file(name, ec)) return name;
    return std::nullopt;
  }
  return ResolveGamePath(name);
}

void CloseMainWindow() { platform::MainWindowTarget::Get().Post(platform::WM_CLOSE); }

}  // namespace

std::optional<std::string> ResolveStagePath(const std::string& nameIn, bool versionSearch) {
  std::string name = nameIn;
  if (versionSearch) {
    std::size_t dot = name.rfind('.');
    std::string base = (dot == std::string::npos ? name : name.substr(0, dot)) + ".stg4";
    std::optional<std::string> found;
    for (int n = 999; n >= 0 && !found; --n) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, "_%d%d%d", n / 100, n / 10 % 10, n % 10);
      if (DiskPath(base + suffix)) found = base + suffix;
    }
    if (!found) return std::nullopt;
    name = *found;
  }
  if (IsAbsolute(name)) {
    std::error_code ec;
    fs::path rel = fs::path(name).lexically_relative(fs::current_path(ec));
    if (!ec && !rel.empty() && *rel.begin() != "..") name = rel.string();
  }
  return name;
}

bool StageEndValueOk(const std::string& path) {
  auto disk = DiskPath(path);
  if (!disk) return true;
  std::ifstream f(*disk, std::ios::binary);
  std::int32_t version = 0;
  if (!f.read(reinterpret_cast<char*>(&version), sizeof version)) return true;
  if (version < kFirstVersionWithCheckedEnd) return true;
  std::int32_t end = 0;
  f.seekg(-static_cast<std::streamoff>(sizeof end), std::ios::end);
  if (!f || f.tellg() < static_cast<std::streamoff>(sizeof version)) return false;
  return f.read(reinterpret_cast<char*>(&end), sizeof end) && end == END_MARKER;
}

bool ReadStageFile(const std::string& path, cStage& stage, const StageReadContext& ctxIn) {
  // Only a refusal of this file may leave the newer-version flag set.
  newerFileFlag = 0;
  auto disk = DiskPath(path);
  if (!disk) return false;
  auto in = OpenRecordFileRead(*disk);
  if (!in) return false;
  StageReadContext ctx = ctxIn;
  ctx.flow.version = fileVersion;
  cStage read;
  if (!read.Read(*in, ctx)) {
    LogReport("%s: %s at byte %zu", SjisToUtf8(path).c_str(), in->Error().c_str(), in->ErrorOffset());
    return false;
  }
  read.sPath = stage.sPath;
  read.bVersionSearch = stage.bVersionSearch;
  read.bLoaded = true;
  stage = std::move(read);
  return true;
}

bool FinishStageLoad(cStage& stage, cStage* kept, cStageChara* heroCopy) {
  int hero = FindHero(stage);
  if (hero < 0) {
    LogError("主人公が配置されていないのでプレイできません！");
    CloseMainWindow();
    return false;
  }
  if (kept) kept->CopyPlayDataFrom(stage);
  if (heroCopy) *heroCopy = stage.charas[static_cast<std::size_t>(hero)];
  return true;
}

bool LoadStageForPlay(const std::string& name, bool versionSearch, cStage& stage, cStage* kept,
                      cStageChara* heroCopy, const StageReadContext& ctx) {
  auto path = ResolveStagePath(name, versionSearch);
  if (!path) return false;
  stage.sPath = *path;
  stage.bVersionSearch = versionSearch;
  stage.bLoaded = false;
  std::string shown = SjisToUtf8(*path);
  if (!StageEndValueOk(*path)) {
    LogError("ステージファイル %s が破損しています！", shown.c_str());
    CloseMainWindow();
    return false;
  }
  if (!ReadStageFile(*path, stage, ctx)) {
    if (newerFileFlag)
      ReportLoadFailure(*path);
    else
      LogError("ステージファイル %s の読み込みに失敗しました！", shown.c_str());
    return false;
  }
  return FinishStageLoad(stage, kept, heroCopy);
}
