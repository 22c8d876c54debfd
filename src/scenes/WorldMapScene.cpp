/*
 * Runs the world map scene as four per-frame routines (fade-in, walk, question, fade-out), chosen
 * by the state index and switched by setting state. The figure's cell lives in the top menu-cursor
 * record, and PlaceFigure copies it into the game progress so it survives a change of scene.
 * Walking moves at most one cell per frame, and a wall entry or blocked terrain stops it. Standing
 * on a stage that must be played, or pressing decide on one that allows it, opens a yes/no
 * question that loads and starts the stage. RefreshStage must follow each change of cell so that
 * the current stage, best score and ranking match the entry underfoot.
 */
#include "scenes/WorldMapScene.hpp"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "core/Checked.hpp"
#include "data/PlayerFiles.hpp"
#include "data/SystemData.hpp"
#include "data/WorldMap.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/NamedColour.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "scenes/MenuCursor.hpp"
#include "scenes/PlayStart.hpp"
#include "scenes/SceneKit.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/draw/BackgroundDraw.hpp"
#include "stage/play/Play.hpp"

namespace {
// The figure stays on one screen spot while the map scrolls under it. DrawMap puts the view's
// top-left cell at column-9 and row-7, so 288 = 9*32 and 224 = 7*32 put the figure exactly on the
// cell it stands on.
constexpr int kFigureX = 288, kFigureY = 224;
constexpr int kCell = 32, kViewColumns = 20, kViewRows = 15;
constexpr int kMapMusic = 1;
constexpr int kYesLabel = 10, kNoLabel = 11, kBestScoreLabel = 3, kLifeIcon = 11;
constexpr int kAnimCycle = 80;
enum Facing { kDown = 0, kUp = 1, kLeft = 2, kRight = 3 };

// Any nonzero first value sets the flag, and the next two values are passed through unchanged.
StartPoint EntryStart(const MapEntry& e) { return {e.nStart[0] != 0, e.nStart[1], e.nStart[2]}; }
}  // namespace

cSceneWorldMap::cSceneWorldMap() : cScene(kSceneWorldMap) {
  // Wraps a member routine as a callable on a cScene&; the routines are listed in the order of the
  // State values.
  auto route = [](int (cSceneWorldMap::*f)()) {
    return [f](cScene& s) { return (static_cast<cSceneWorldMap&>(s).*f)(); };
  };
  routines = {route(&cSceneWorldMap::FadeInState), route(&cSceneWorldMap::WalkState),
              route(&cSceneWorldMap::QuestionState), route(&cSceneWorldMap::FadeOutState)};
}

int cSceneWorldMap::Column() const { return Cursor().Top().column; }
int cSceneWorldMap::Row() const { return Cursor().Top().row; }

// Null both when the cell has no point and when the point offers no entry for the current
// progress.
const MapEntry* cSceneWorldMap::Entry() const {
  const MapPoint* point = PointAt(WorldMap(), Column(), Row());
  return point ? ActiveEntry(*point, Progress()) : nullptr;
}

void cSceneWorldMap::Init() {
  RequestSceneBgm(kMapMusic);
  // The map's own background picture, when it draws one and names it.
  const WorldMapData& map = WorldMap();
  // Passes an empty file name when the map draws no picture or names none.
  SetSurfaceFile(SD_WORLDBACK, map.bBackPicture && !map.backPicture.empty() ? BackgroundPictureFile(map.backPicture) : "");
  LoadScenePictures({SD_WORLDMAPCHIP, SD_WORLDEVENT, SD_WORLDBACK, SD_ACCESSORY});
  Cursor().Reset();
  GameProgress& p = Progress();
  // Progress is normalised before its position and facing are read, so the figure is placed from
  // the normalised values.
  NormaliseProgress(p);
  facing_ = p.nFacing;
  PlaceFigure(p.nMapX, p.nMapY);
  prevColumn_ = Column();
  prevRow_ = Row();
  RefreshStage();
  // Auto-saves only on returning from a stage, and only when auto-save is on and a slot has been
  // chosen (slot not negative).
  if (p.autoSaveOn && p.saveSlot >= 0 && Scenes().prevScene == kSceneStage) SaveStorySlot(p, p.saveSlot, nullptr);
}

void cSceneWorldMap::PlaceFigure(int column, int row) {
  CursorRecord& c = Cursor().Top();
  c.column = column;
  c.row = row;
  c.x = kFigureX;
  c.y = kFigureY;
  GameProgress& p = Progress();
  p.nMapX = column;
  p.nMapY = row;
}

void cSceneWorldMap::RefreshStage() {
  bestScore_ = 0;
  const MapEntry* e = Entry();
  // bestScore_ stays 0 when no stage is underfoot, and Draw then hides the best-score line.
  if (!e || e->nKind != kMapStage) return;
  GameProgress& p = Progress();
  SetCurrentStage(p, e->stageFile, EntryStart(*e));
  bestScore_ = StageBestScore(p);
  if (Scenes().rankingOn) LoadRanking(ranking_, kPlayStory, p.stageFile, EntryStart(*e));
}

bool cSceneWorldMap::MayStand() const {
  const MapEntry* e = Entry();
  // An empty cell or a non-stage entry may always be stood on.
  return !e || e->nKind != kMapStage || EntryCleared(*e, Progress()) || e->bManual != 0;
}

void cSceneWorldMap::StartStage() {
  const MapEntry* e = Entry();
  GameProgress& p = Progress();
  p.nFacing = facing_;
  // Callers reach this only with a stage entry underfoot, because e is used without a null check.
  BeginMapStage(p, e->stageFile, EntryStart(*e), e->nStage);
  Scenes().nextScene = kSceneStage;
  state = kFadeOut;
}

void cSceneWorldMap::BackToPreviousCell() {
  PlaceFigure(prevColumn_, prevRow_);
  RefreshStage();
}

int cSceneWorldMap::FadeInState() {
  GameProgress& p = Progress();
  // The info panel is hidden while fading in after returning from a stage.
  Draw(p.bReturnToMap == 0);
  if (!FadeIn()) return 1;
  const MapEntry* e = Entry();
  if (e && e->nKind == kMapStage) {
    if (p.bReturnToMap) {
      p.bReturnToMap = 0;
      // An uncleared stage sends the figure back to the cell it stepped from, which WalkState
      // stored as nPrevMapX/Y.
      if (!EntryCleared(*e, p)) {
        prevColumn_ = p.nPrevMapX;
        prevRow_ = p.nPrevMapY;
        BackToPreviousCell();
      }
    } else if (Scenes().prevScene != kSceneMapMenu && !MayStand()) {
      if (!LoadPlayStage(e->stageFile)) {
        StageLoadFailedBox(e->stageFile);
        CloseGame();
      } else {
        StartStage();
        return 1;
      }
    }
  }
  state = kWalk;
  return 1;
}

int cSceneWorldMap::WalkState() {
  const WorldMapData& map = WorldMap();
  GameProgress& p = Progress();
  // Direction bits are 1 left, 2 right, 4 up and 8 down. Only the first set bit in that order
  // counts, so a diagonal resolves to its horizontal part.
  const std::uint16_t dir = MenuDirections();
  bool moved = false;
  if (dir != 0) {
    prevColumn_ = Column();
    prevRow_ = Row();
    // One step, held on the map; in 64 bits, as the map may have put the
    // figure at any cell.
    long long column = Column(), row = Row();
    // Each step is clamped to the map. For example, on a 10-wide map column 9 stays 9 when moving
    // right. The max with 0 keeps a zero-size map at cell 0.
    if (dir & 1) { column = std::max(column - 1, 0LL); facing_ = kLeft; }
    else if (dir & 2) { column = std::min(column + 1, std::max(map.nWidth - 1LL, 0LL)); facing_ = kRight; }
    else if (dir & 4) { row = std::max(row - 1, 0LL); facing_ = kUp; }
    else if (dir & 8) { row = std::min(row + 1, std::max(map.nHeight - 1LL, 0LL)); facing_ = kDown; }
    const int c = static_cast<int>(column), r = static_cast<int>(row);  // a step never leaves the int range
    const MapPoint* point = PointAt(map, c, r);
    const MapEntry* e = point ? ActiveEntry(*point, p) : nullptr;
    // An active entry decides alone: a wall blocks and any other kind lets the figure through.
    // Terrain is checked only where there is no entry.
    const bool blocked = e ? e->nKind == kMapWall : TerrainBlocked(map, c, r);
    // A step clamped at the edge is not a move, so the stored previous cell and the stage under
    // the figure stay as they are.
    if (!blocked && (c != Column() || r != Row())) {
      PlaceFigure(c, r);
      p.nPrevMapX = prevColumn_;
      p.nPrevMapY = prevRow_;
      p.nFacing = facing_;
      moved = true;
    }
  }
  const MapEntry* e = Entry();
  if (e && e->nKind == kMapStage) {
    if (moved) RefreshStage();
    const bool cleared = EntryCleared(*e, p);
    bool ask = false;
    // An uncleared, non-manual stage asks at once. Otherwise decide must be pressed, and a cleared
    // stage asks only when re-entry is allowed.
    if (!cleared && !e->bManual) {
      ask = true;
    } else if (MenuPressed(kDecide)) {
      ask = !cleared || e->bReentry != 0;
    }
    RankingButtons(kPlayStory);
    if (ask) {
      // The cursor pushed here is popped on every way out of the question.
      Cursor().Push(true);
      subState = 0;
      state = kQuestion;
      Draw(true);
      return 1;
    }
  }
  if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundMenuOpen);
    Scenes().nextScene = kSceneMapMenu;
    state = kFadeOut;
  }
  Draw(true);
  return 1;
}

int cSceneWorldMap::QuestionState() {
  const MapEntry* e = Entry();
  if (!e) {
    state = kWalk;
    return 1;
  }
  // Runs once on entering the question: it loads the stage and selects row 1 (No) by default.
  if (subState == 0) {
    PlaySystemSound(kSoundDecide);
    questionLoaded_ = LoadPlayStage(e->stageFile);
    if (!questionLoaded_) StageLoadFailedBox(e->stageFile);
    questionRow_ = 1;
    subState = 1;
  }
  const std::uint16_t dir = MenuDirections();
  if (dir & (4 | 8)) {
    // Up or down toggles between rows 0 and 1.
    questionRow_ ^= 1;
    PlaySystemSound(0);
  }
  bool back = false;
  if (MenuPressed(kDecide)) {
    // Yes starts the stage only if it loaded; after a failed load, Yes acts like No.
    if (questionRow_ == 0 && questionLoaded_) {
      Cursor().Pop(MenuCursor::PopMode::kGiveValues);
      StartStage();
      Draw(true);
      return 1;
    }
    PlaySystemSound(kSoundDecide);
    back = true;
  } else if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundCancel);
    back = true;
  }
  if (back) {
    Cursor().Pop(MenuCursor::PopMode::kGiveValues);
    // Leaving the question on a stage that may not be stood on steps the figure back.
    if (!MayStand()) BackToPreviousCell();
    state = kWalk;
  }
  Draw(true);
  // The question is skipped on the frame that leaves it.
  if (state == kQuestion) {
    const SystemData& sys = System();
    DrawQuestion(304, 272, {sys.Label(kYesLabel), sys.Label(kNoLabel)}, true, questionRow_);
  }
  return 1;
}

int cSceneWorldMap::FadeOutState() {
  Draw(true);
  return RunFadeOut();
}

namespace {
// A blit position or source reached from map values in 64 bits; null when it
// lies beyond what a blit can name (and so beyond any surface).
std::optional<int> BlitCoordinate(long long v) {
  // For example, a picture index large enough that index/5*32 passes INT_MAX/2 yields null, and
  // the chip is not drawn.
  if (v < INT_MIN / 2 || v > INT_MAX / 2) return std::nullopt;
  return static_cast<int>(v);
}
}  // namespace

void cSceneWorldMap::DrawMap() {
  const WorldMapData& map = WorldMap();
  DDSURFACEDATA* back = BackBuffer();
  // The view's top-left cell. A map may name any cell, so the arithmetic on
  // cells is done in 64 bits.
  const long long ox = static_cast<long long>(Column()) - 9, oy = static_cast<long long>(Row()) - 7;
  DDFillRectColour(back, 0, 0, 640, 480, static_cast<DWORD>(map.nBackColour));
  if (map.bBackPicture) {
    // When ox is negative, the picture shifts right instead. At column 3, ox is -6, so dx is 192,
    // the source x is 0 and the blit is 448 wide.
    const auto sx = BlitCoordinate(std::max(ox, 0LL) * kCell), sy = BlitCoordinate(std::max(oy, 0LL) * kCell);
    const long long dx = std::max(-ox, 0LL) * kCell, dy = std::max(-oy, 0LL) * kCell;
    if (sx && sy && dx < 640 && dy < 480)
      DDBlt(back, static_cast<int>(dx), static_cast<int>(dy), 640 - static_cast<int>(dx), 480 - static_cast<int>(dy),
            &AppSurfaces()[SD_WORLDBACK], *sx, *sy, 0);
  }
  DDSURFACEDATA* chips = &AppSurfaces()[SD_WORLDMAPCHIP];
  for (int r = 0; r < kViewRows; ++r) {
    for (int c = 0; c < kViewColumns; ++c) {
      const MapTerrain* terrain = TerrainAt(map, ox + c, oy + r);
      if (!terrain) continue;
      const long long pic = terrain->nPicture;
      // The chip sheet is five cells wide: picture 7 reads source x 64, y 32.
      const auto sy = BlitCoordinate(pic / 5 * kCell);
      if (!sy) continue;
      DDBlt(back, c * kCell, r * kCell, kCell, kCell, chips, static_cast<int>(pic % 5 * kCell), *sy, 0);
    }
  }
  const GameProgress& p = Progress();
  for (const MapPoint& point : map.points) {
    const long long column = point.x - ox, row = point.y - oy;
    // Points up to one cell beyond each edge of the 20x15 view are still blitted; points further
    // out are skipped.
    if (column < -1 || column > kViewColumns || row < -1 || row > kViewRows) continue;
    const MapEntry* e = ActiveEntry(point, p);
    if (!e) continue;
    const auto sy = BlitCoordinate(static_cast<long long>(kCell) * e->nIconRow);
    if (!sy) continue;
    // A cleared entry takes its icon from source x 32 and an uncleared one from x 0, on the row
    // nIconRow selects.
    DDBlt(back, static_cast<int>(column) * kCell, static_cast<int>(row) * kCell, kCell, kCell,
          &AppSurfaces()[SD_WORLDEVENT], EntryCleared(*e, p) ? kCell : 0, *sy, 1);
  }
}

void cSceneWorldMap::Draw(bool info) {
  DrawMap();
  DDSURFACEDATA* back = BackBuffer();
  // anim_ counts 0 to 79; for values 40 to 79 the figure's second frame, 32 pixels to the right,
  // is shown.
  anim_ = (anim_ + 1) % kAnimCycle;
  static constexpr int kFigureSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
  // The facing is clamped so that a stored value out of range still picks a row of the table.
  const int f = std::clamp(facing_, 0, 3);
  DDBlt(back, kFigureX, kFigureY, kCell, kCell, &AppSurfaces()[SD_SYMBOL],
        kFigureSource[f][0] + (anim_ >= kAnimCycle / 2 ? kCell : 0), kFigureSource[f][1], 1);
  const SystemData& sys = System();
  const GameProgress& p = Progress();
  Font& font = MenuFont();
  if (sys.bMapShowLives) {
    // Endless lives show a fixed two-byte text that is counted as one character wide. With three
    // digits, x = 605-48 = 557 and the frame is 64 wide, icon included.
    const std::string lives = p.nExtraLives == kEndlessLives ? "\x81\x87" : std::to_string(p.nExtraLives);
    const int digits = p.nExtraLives == kEndlessLives ? 1 : static_cast<int>(lives.size());
    const int x = 605 - 16 * digits;
    font.DrawWindowFrame(back, x, 17, (digits + 1) * 16, 16);
    DDBlt(back, x, 17, 16, 16, &AppSurfaces()[SD_SYMBOL], 16 * kLifeIcon, 0, 1);
    font.DrawText(back, x + 16, 17, lives);
  }
  const MapEntry* e = Entry();
  if (info && e && e->nKind == kMapStage) {
    if (p.bRankingDisplay)
      DrawRanking(352, 64, ranking_, p.nRankingGenre, GenreCount(At(sys.rankings, kPlayStory)));
    // The score line appears only when it is enabled and positive; the caption then moves up from
    // y 204 to 184.
    const bool score = sys.bMapBestScores && bestScore_ > 0;
    DrawCentred(304, score ? 184 : 204, e->caption);
    if (score) DrawCentred(304, 204, sys.Label(kBestScoreLabel) + std::to_string(bestScore_));
  }
  AnimateColours();
}

void cSceneWorldMap::Describe(Values& out) const {
  out.emplace_back("mapX", Column());
  out.emplace_back("mapY", Row());
  out.emplace_back("facing", facing_);
  out.emplace_back("questionRow", questionRow_);
  out.emplace_back("bestScore", bestScore_);
  const MapEntry* e = Entry();
  // -1 marks that no entry is underfoot.
  out.emplace_back("entryKind", e ? e->nKind : -1);
  out.emplace_back("entryStage", e ? e->nStage : -1);
}
