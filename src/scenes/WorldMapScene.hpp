#pragma once
// The world map (scene 1): the tiled map with the figure at the screen
// centre, moved cell by cell between the stages of the story; a stage is
// entered at once or after a question, and cancel opens the map menu.
#include <string>

#include "data/Ranking.hpp"
#include "shell/scene/Scene.hpp"

struct MapEntry;

class cSceneWorldMap : public cScene {
 public:
  cSceneWorldMap();
  void Init() override;
  void Describe(Values& out) const override;

 private:
  enum State { kFadeIn = 0, kWalk, kQuestion, kFadeOut };
  int FadeInState();
  int WalkState();
  int QuestionState();
  int FadeOutState();

  // The entry the figure stands on (null when none offers itself).
  const MapEntry* Entry() const;
  int Column() const;
  int Row() const;
  void PlaceFigure(int column, int row);
  // Records the stage under the figure as the current one and reads its best
  // score.
  void RefreshStage();
  // The stage under the figure may be left standing on: cleared or manual.
  bool MayStand() const;
  void StartStage();
  void BackToPreviousCell();
  void Draw(bool info);
  void DrawMap();

  int prevColumn_ = 0, prevRow_ = 0;
  int facing_ = 0;
  int bestScore_ = 0;
  int anim_ = 0;
  int questionRow_ = 1;
  bool questionLoaded_ = false;
  RankingData ranking_;
};
