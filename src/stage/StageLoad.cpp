#include "stage/StageLoad.hpp"

#include <cstdio>
#include <filesystem>

#include "data/GamePath.hpp"
#include "platform/Clock.hpp"
#include "platform/Files.hpp"
#include "platform/Thread.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstVersionWithCheckedEnd = 174;

bool IsAbsolute(const std::string& name) { return !name.empty() && name[0] == '/'; }

}  // namespace

std::optional<std::string> DiskPath(const std::string& name) {
  if (IsAbsolute(name)) {
    std::error_code ec;
    if (fs::is_regular_file(name, ec)) return name;
    return std::nullopt;
  }
  return ResolveGamePath(name);
}

std::string RelativeGamePath(const std::string& name) {
  if (!IsAbsolute(name)) return name;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return name;
  fs::path rel = fs::weakly_canonical(fs::path(name), ec).lexically_relative(cwd);
  if (ec || rel.empty() || *rel.begin() == "..") return name;
  std::string game;
  for (const fs::path& part : rel) game += (game.empty() ? "" : "\\") + part.string();
  // Names that Shift_JIS cannot hold stay as they are (the resolver tries raw bytes).
  std::string sjis = Utf8ToSjis(game);
  return SjisToUtf8(sjis) == game ? sjis : game;
}

namespace {

enum class ReadOutcome { kRead, kFailed, kQuit };

ReadOutcome ReadForPlay(const std::string& path, cStage& stage, const StageReadContext& ctx,
                        const StageLoader* loader, StageReadFault& fault) {
  if (!loader || !loader->thread)
    return ReadStageFile(path, stage, ctx, &fault) ? ReadOutcome::kRead : ReadOutcome::kFailed;
  // The loader thread reads into a stage of its own; the stage in play takes
  // it (and the newer-version refusal) only when the read was finished and not
  // abandoned by a quit.
  cStage fresh;
  fresh.sPath = stage.sPath;
  fresh.bVersionSearch = stage.bVersionSearch;
  bool loaded = false;
  StageReadFault freshFault = StageReadFault::kNone;
  if (!loader->thread->Start([&] {
        loaded = ReadStageFile(path, fresh, ctx, &freshFault);
        return 0;
      }))
    return ReadStageFile(path, stage, ctx, &fault) ? ReadOutcome::kRead : ReadOutcome::kFailed;
  // The calling thread's messages are handled at least once, so a quit
  // message already waiting always stops the load.
  for (;;) {
    if (loader->pump && !loader->pump()) {
      LogEC("msg.message == WM_QUIT");
      loader->thread->Exit();
      return ReadOutcome::kQuit;
    }
    if (!loader->thread->Running()) break;
    platform::SleepMs(1);
  }
  loader->thread->Wait();
  fault = freshFault;
  if (!loaded) return ReadOutcome::kFailed;
  stage = std::move(fresh);
  return ReadOutcome::kRead;
}

}  // namespace

std::string NumberedStageName(const std::string& name, int n) {
  std::size_t dot = name.rfind('.');
  std::string base = (dot == std::string::npos ? name : name.substr(0, dot)) + ".stg4";
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, "_%d%d%d", n / 100 % 10, n / 10 % 10, n % 10);
  return base + suffix;
}

std::optional<std::string> ResolveStagePath(const std::string& nameIn, bool versionSearch) {
  std::string name = nameIn;
  if (versionSearch) {
    std::optional<std::string> found;
    for (int n = 999; n >= 0 && !found; --n)
      if (DiskPath(NumberedStageName(name, n))) found = NumberedStageName(name, n);
    if (!found) return std::nullopt;
    name = *found;
  }
  return RelativeGamePath(name);
}

bool StageEndValueOk(const std::string& path) {
  auto disk = DiskPath(path);
  if (!disk) return true;
  platform::ReadStatus status = platform::ReadStatus::Failed;
  auto f = platform::ReadOnlyFile::Open(*disk, status);
  if (!f) return true;  // the read of the stage reports it
  std::int32_t version = 0;
  if (f->ReadAt(0, &version, sizeof version) != static_cast<long long>(sizeof version)) return true;
  if (version < kFirstVersionWithCheckedEnd) return true;
  std::int32_t end = 0;
  if (f->Size() < 2 * sizeof end) return false;
  return f->ReadAt(f->Size() - sizeof end, &end, sizeof end) == static_cast<long long>(sizeof end) &&
         end == END_MARKER;
}

bool ReadStageFile(const std::string& path, cStage& stage, const StageReadContext& ctxIn, StageReadFault* fault) {
  if (fault) *fault = StageReadFault::kNone;
  // Stages may lie outside the game folder (named on the command line), so the
  // file is read by its disk path rather than as a game path.
  auto disk = DiskPath(path);
  std::string bytes;
  if (!disk || !ReadWholeFile(*disk, FileKind::Stage, bytes)) return false;
  // Stages keep the strict rule: a file that ends early is damaged.
  bool newer = false;
  auto in = OpenRecordBytes(std::move(bytes), path, &newer);
  if (!in) {
    if (fault && newer) *fault = StageReadFault::kNewer;
    return false;
  }
  in->SetStripCR(true);
  StageReadContext ctx = ctxIn;
  ctx.flow.version = in->Version();
  cStage read;
  if (!read.Read(*in, ctx)) {
    LogReport("%s: %s at byte %zu", SjisToUtf8(path).c_str(), in->Error().c_str(), in->ErrorOffset());
    if (fault && in->OverBudget()) *fault = StageReadFault::kOverBudget;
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
    RequestClose();
    return false;
  }
  if (kept) kept->CopyPlayDataFrom(stage);
  if (heroCopy) *heroCopy = stage.charas[static_cast<std::size_t>(hero)];
  return true;
}

bool LoadStageForPlay(const std::string& name, bool versionSearch, cStage& stage, cStage* kept,
                      cStageChara* heroCopy, const StageReadContext& ctx, const StageLoader* loader) {
  auto path = ResolveStagePath(name, versionSearch);
  if (!path) return false;
  stage.sPath = *path;
  stage.bVersionSearch = versionSearch;
  stage.bLoaded = false;
  std::string shown = SjisToUtf8(*path);
  if (!StageEndValueOk(*path)) {
    LogError("ステージファイル %s が破損しています！", shown.c_str());
    RequestClose();
    return false;
  }
  StageReadFault fault = StageReadFault::kNone;
  ReadOutcome read = ReadForPlay(*path, stage, ctx, loader, fault);
  if (read == ReadOutcome::kQuit) return false;
  if (read == ReadOutcome::kFailed) {
    switch (fault) {
      case StageReadFault::kNewer:
        ReportLoadFailure(*path, true);
        break;
      case StageReadFault::kOverBudget:
        // A stage no author could build: damaged, as a file with a wrong end value.
        LogError("ステージファイル %s が破損しています！", shown.c_str());
        RequestClose();
        break;
      default:
        LogError("ステージファイル %s の読み込みに失敗しました！", shown.c_str());
        break;
    }
    return false;
  }
  return FinishStageLoad(stage, kept, heroCopy);
}
