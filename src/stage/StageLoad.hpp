#pragma once
// The file part of loading a stage for play: the path (newest numbered file,
// relative form), the end-value check, the read, the hero check and the
// copies. The stage scene runs ReadStageFile on its loader thread; the read
// touches only the stage it is given.
#include <optional>
#include <string>

#include "stage/Stage.hpp"

// The stage file a name stands for. With versionSearch, the extension after
// the last "." becomes "stg4" and the newest of "%s_999" down to "%s_000" that
// exists is taken (nothing when none does). An absolute path inside the
// current folder becomes relative to it.
std::optional<std::string> ResolveStagePath(const std::string& name, bool versionSearch);

// False when a file of version 174 or later does not end with the end value.
// A file that cannot be opened passes (the read reports it).
bool StageEndValueOk(const std::string& path);

// Reads a stage file (a game path or an absolute path) into stage. On failure
// the stage is left as it was and the reason is in the report.
bool ReadStageFile(const std::string& path, cStage& stage, const StageReadContext& ctx);

// The whole load on the calling thread: path, end value, read, hero; then the
// stage is copied into kept and the hero's record into heroCopy (either may be
// null). Failures give the stage file messages; a damaged file and a stage
// without a hero also close the main window.
bool LoadStageForPlay(const std::string& name, bool versionSearch, cStage& stage, cStage* kept,
                      cStageChara* heroCopy, const StageReadContext& ctx);

// The checks and copies after a successful read (steps 5 and 6).
bool FinishStageLoad(cStage& stage, cStage* kept, cStageChara* heroCopy);
