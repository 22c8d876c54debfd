#pragma once
// Stages and the common palette as JSON, for the data tool and for stages
// written by hand: every stored field by name, command kinds, triggers,
// condition kinds, comparisons and key marks by their display names (numbers
// are accepted too), texts as readable text or, when that would not be exact,
// as {"sjis": "hex bytes"}. Fields left out of hand-written JSON keep the
// values of a new record; unknown keys are refused.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "stage/CommonPalette.hpp"
#include "stage/Stage.hpp"

using StageJsonValue = nlohmann::ordered_json;

// Bad JSON; the message says where ("charas[3].flows[0].cmds[1].kind: ...").
struct StageJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

StageJsonValue StageToJson(cStage& stage);
// Builds a stage from JSON; throws StageJsonError.
void StageFromJson(const StageJsonValue& j, cStage& stage);

StageJsonValue CommonPaletteToJson(cCommonPalette& palette);
void CommonPaletteFromJson(const StageJsonValue& j, cCommonPalette& palette);

// One placed character as a stage's "charas" holds it (saves keep the hero's
// record in this form). where names the place for errors.
StageJsonValue StageCharaToJson(cStageChara& chara);
void StageCharaFromJson(const StageJsonValue& j, cStageChara& chara, const std::string& where);
