#pragma once
// The challenge stage choice (scene 3): the list of challenge stages with
// their cleared marks and best scores; the chosen stage is loaded and played.
#include <string>

#include "data/Ranking.hpp"
#include "shell/scene/Scene.hpp"

class cSceneChallenge : public cScene {
 public:
  cSceneChallenge();
  void Init() override;
  void Describe(Values& out) const override;

 private:
  enum State { kFadeIn = 0, kChoice, kFadeOut };
  int ChoiceState();
  int StageCount() const;
  void Draw();

  // Records the stage under the cursor as the current one and loads its
  // ranking.
  void SelectStage();

  int first_ = 0;
  RankingData ranking_;
};
