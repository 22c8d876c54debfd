/*
 * Runs the challenge stage menu as three routines, fade-in, choice and fade-out, one per State
 * value. The choice routine moves a cursor over the stage list, scrolls it through first_, and on
 * each move makes the stage under the cursor current and loads its ranking. Deciding loads the
 * stage; if that works, it starts the stage and fades to the stage scene, while cancelling fades
 * to the title. Cursor rows count from 0 and stage numbers from 1.
 */
#include "scenes/ChallengeScene.hpp"

#include <algorithm>

#include "core/Checked.hpp"
#include "core/Text.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "scenes/MenuCursor.hpp"
#include "scenes/PlayStart.hpp"
#include "scenes/SceneKit.hpp"
#include "scenes/TitleScene.hpp"
#include "shell/scene/SceneManager.hpp"

namespace {
constexpr int kRowsY = 160, kRowHeight = 32, kCaptionX = 64;
constexpr int kChallengeMusic = 2;
constexpr int kStageLabel = 1, kTotalLabel = 4;

// The cursor row and the first visible stage of the last visit.
struct ChallengePlace {
  int row = 0, first = 0;
};
// A function-local static, so the place survives leaving and re-entering the scene; it is written
// only when a stage is started.
ChallengePlace& LastPlace() {
  static ChallengePlace place;
  return place;
}
}  // namespace

cSceneChallenge::cSceneChallenge() : cScene(kSceneChallenge) {
  routines = {[](cScene& s) {
                static_cast<cSceneChallenge&>(s).Draw();
                return static_cast<cSceneChallenge&>(s).RunFadeIn();
              },
              [](cScene& s) { return static_cast<cSceneChallenge&>(s).ChoiceState(); },
              [](cScene& s) {
                static_cast<cSceneChallenge&>(s).Draw();
                return static_cast<cSceneChallenge&>(s).RunFadeOut();
              }};
}

// Uses the fixed count from the system data, or else the number unlocked; a negative value becomes
// 0.
int cSceneChallenge::StageCount() const {
  const SystemData& sys = System();
  return std::max(0, sys.bFixedChallengeCount ? sys.nChallengeStages : Progress().nUnlockedChallenges);
}

void cSceneChallenge::Init() {
  RequestSceneBgm(kChallengeMusic);
  LoadScenePictures({SD_MARK, SD_WINDOW, SD_ACCESSORY});
  Cursor().Reset();
  const int count = StageCount();
  // A saved row past a now shorter list is clamped, and with no stages the row is 0.
  Cursor().Top().row = std::clamp(LastPlace().row, 0, std::max(count - 1, 0));
  first_ = FirstVisible(LastPlace().first, Cursor().Top().row, count);
  SelectStage();
}

void cSceneChallenge::SelectStage() {
  GameProgress& p = Progress();
  SetCurrentStage(p, ChallengeStageName(Cursor().Top().row + 1));
  if (Scenes().rankingOn) LoadRanking(ranking_, kPlayChallenge, p.stageFile, {});
}

void cSceneChallenge::Draw() {
  DDSURFACEDATA* back = BackBuffer();
  const SystemData& sys = System();
  const GameProgress& p = Progress();
  DrawListWindow(At(sys.titleMenu, kTitleChallenge).label);
  Font& font = MenuFont();
  if (sys.bChallengeTotalScore && p.nTotalScore > 0) DrawCentred(320, 88, sys.Label(kTotalLabel) + std::to_string(p.nTotalScore));
  const std::string& caption = sys.Label(kStageLabel);
  // When fewer than kListRows stages remain from first_ on, only those are drawn, and none when
  // the count is 0.
  const int count = StageCount(), rows = std::min(kListRows, count - first_);
  for (int r = 0; r < rows; ++r) {
    const int stage = first_ + r, y = kRowsY + kRowHeight * r;
    const std::string text = caption + std::to_string(stage + 1);
    font.DrawText(back, kCaptionX, y, text);
    const ChallengeRecord* rec = stage < static_cast<int>(p.challengeRecords.size())
                                     ? &p.challengeRecords[static_cast<std::size_t>(stage)]
                                     : nullptr;
    // The mark goes one label unit past the text, at 16 dots per unit: a 6-unit caption ends at 64
    // + 16 * 7 = 176.
    const int after = kCaptionX + 16 * (LabelLength(text) + 1);
    if (rec && rec->bCleared) DDBlt(back, after, y - 8, 32, 32, &AppSurfaces()[SD_MARK], 96, 0, 1);
    if (rec && sys.bChallengeBestScores)
      font.DrawTextF(back, 32 * LabelLength(caption) + 192, y, "%d", rec->nBestScore);
    if (stage == Cursor().Top().row) DrawMenuCursor(kCaptionX - 24, y);
  }
  if (p.bRankingDisplay)
    DrawRanking(352, 112, ranking_, p.nRankingGenre, GenreCount(At(sys.rankings, kPlayChallenge)));
  AnimateColours();
}

int cSceneChallenge::ChoiceState() {
  SceneManager& sm = Scenes();
  const int count = StageCount();
  const std::uint16_t dir = MenuDirections();
  if (count > 0) {
    Cursor().Move(dir, kCaptionX, kRowsY, 0, kRowHeight, 1, count);
    first_ = FirstVisible(first_, Cursor().Top().row, count);
    // The current stage and its ranking are reloaded only when a direction was pressed.
    if (dir != 0) SelectStage();
  }
  RankingButtons(kPlayChallenge);
  if (MenuPressed(kDecide) && count > 0) {
    const int stage = Cursor().Top().row + 1;
    const std::string name = ChallengeStageName(stage);
    // A stage that fails to load keeps the scene in the choice state, with a refusal sound and a
    // box.
    if (!LoadPlayStage(name)) {
      PlaySystemSound(kSoundRefused);
      StageLoadFailedBox(name);
    } else {
      PlaySystemSound(kSoundDecide);
      BeginChallengeStage(Progress(), stage);
      LastPlace() = {Cursor().Top().row, first_};
      sm.nextScene = kSceneStage;
      state = kFadeOut;
    }
  } else if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundCancel);
    sm.nextScene = kSceneTitle;
    state = kFadeOut;
  }
  Draw();
  return 1;
}

void cSceneChallenge::Describe(Values& out) const {
  out.emplace_back("cursorRow", Cursor().Top().row);
  out.emplace_back("firstVisible", first_);
  out.emplace_back("stageCount", StageCount());
  out.emplace_back("rankingNewPlace", NewEntryPlace(ranking_, Progress().nRankingGenre));
}
