#pragma once
// A play of a stage built in code, with everything it reads around it and
// the quiet services.
#include <memory>

#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "stage/play/Play.hpp"

namespace bench {

struct BenchPlay {
  cStage stage;
  ProjectDatabase db;
  SystemData sys;
  GameProgress progress;
  PlayServices services;
  std::unique_ptr<cPlay> play;
};

}  // namespace bench
