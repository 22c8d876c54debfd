#pragma once
// The file part of loading a stage for play: the path (newest numbered file,
// relative form), the end-value check, the read, the hero check and the
// copies. The stage scene runs ReadStageFile on its loader thread; the read
// touches only the stage it is given.
#include <functional>
#include <optional>
#include <string>

#include "stage/Stage.hpp"

namespace platform {
class cThread;
}

// "%s_%d%d%d": the numbered file n of a stage name, whose extension after the
// last "." becomes "stg4".
std::string NumberedStageName(const std::string& name, int n);

// The file on disk for a stage or replay path: absolute paths as they are
// (such files may lie outside the game folder when named on the command
// line), game paths through the resolver. Nothing when there is no file.
std::optional<std::string> DiskPath(const std::string& name);

// An absolute path inside the current folder as a game path (relative,
// backslashes, Shift_JIS); other names unchanged.
std::string RelativeGamePath(const std::string& name);

// The stage file a name stands for. With versionSearch, the extension after
// the last "." becomes "stg4" and the newest of "%s_999" down to "%s_000" that
// exists is taken (nothing when none does). An absolute path inside the
// current folder becomes relative to it, in the game's own form (backslashes,
// Shift_JIS), so that it names the stage as the game's files do.
std::optional<std::string> ResolveStagePath(const std::string& name, bool versionSearch);

// False when a file of version 174 or later does not end with the end value.
// A file that cannot be opened passes (the read reports it).
bool StageEndValueOk(const std::string& path);

// Why a stage file could not be read, where the messages differ.
enum class StageReadFault {
  kNone,
  kNewer,       // a file of a newer version
  kOverBudget,  // its map or objects would take more than the play's budget
};

// Reads a stage file (a game path or an absolute path) into stage. On failure
// the stage is left as it was and the reason is in the report.
bool ReadStageFile(const std::string& path, cStage& stage, const StageReadContext& ctx,
                   StageReadFault* fault = nullptr);

// Where the read runs: on `thread` while `pump` handles the calling thread's
// messages (one round; false when it met a quit message).
struct StageLoader {
  platform::cThread* thread = nullptr;
  std::function<bool()> pump;
};

// The whole load: path, end value, read, hero; then the stage is copied into
// kept and the hero's record into heroCopy (either may be null). The read runs
// on the loader's thread when one is given (the calling thread keeps handling
// its messages; a quit message stops the load), otherwise on the calling
// thread. Failures give the stage file messages; a damaged file (a stage
// over the play's budget among them) and a stage without a hero also close
// the main window.
bool LoadStageForPlay(const std::string& name, bool versionSearch, cStage& stage, cStage* kept,
                      cStageChara* heroCopy, const StageReadContext& ctx, const StageLoader* loader = nullptr);

// The checks and copies after a successful read (steps 5 and 6).
bool FinishStageLoad(cStage& stage, cStage* kept, cStageChara* heroCopy);
