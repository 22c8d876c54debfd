/*
 * Picks the stage file a clear leads to: the clear's own path, or else the area path built from
 * the current file and stage number.
 */
#include "stage/scene/StageNext.hpp"

#include "stage/StageAreas.hpp"
#include "stage/StageLoad.hpp"

std::string NextStageFile(const StageClearRequest& request, const std::string& currentPath) {
  if (!request.bRequested || request.bWorldClear) return {};
  const std::string name = request.path.empty() ? StageAreaPath(currentPath, request.nStage) : request.path;
  return ResolveStagePath(name, true).value_or(std::string());
}
