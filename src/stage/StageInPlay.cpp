/*
 * Each accessor makes its object as a function-local static on first call and hands every caller
 * that same object.
 */
#include "stage/StageInPlay.hpp"

#include <memory>

#include "data/GameProgress.hpp"

cStage& PlayStage() {
  static cStage stage;
  return stage;
}

cStage& KeptStage() {
  static cStage stage;
  return stage;
}

cStageChara& HeroCopy() {
  static cStageChara hero;
  return hero;
}

void UseStageCharaForKeptHeroes() {
  SetHeroCharaFactory([] { return std::make_shared<cStageChara>(); });
}
