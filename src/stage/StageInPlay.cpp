#include "stage/StageInPlay.hpp"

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
