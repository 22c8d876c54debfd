#pragma once
// A stage as the player loads it, and what its records refer to: background
// pictures, the stage files its clear commands lead to; its flows' loops and
// code texts.
#include <functional>
#include <optional>
#include <string>

#include "Findings.hpp"
#include "GameFiles.hpp"

class cStage;
class cCommonPalette;

// A stage file named by the data: the name as the player resolves it (newest
// numbered file), who names it, and how much a missing file matters (nothing
// for the next area of a clear: without one the stage just ends).
struct StageLead {
  std::string name;
  Referrer at;
  std::optional<Severity> ifMissing = Severity::Error;
};

// The references, loops and code texts of a loaded stage; `leads` gets every
// stage file it names.
void CheckStageContent(const cStage& stage, const std::string& file, GameFiles& files, Findings& findings,
                       const std::function<void(StageLead)>& leads);
// The loops and code texts of the common palette's templates.
void CheckPaletteFlows(const cCommonPalette& palette, const std::string& file, Findings& findings);
