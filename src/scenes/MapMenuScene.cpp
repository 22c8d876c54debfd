/*
 * Runs the menu opened from the world map: a list of enabled items, each leading to its own state
 * for saving to a story slot, turning auto save on or off, going back to the map or going back to
 * the title. A stacked cursor keeps the menu row below the row of the current sub-choice, and
 * yes/no questions are held in question_ and drawn by Draw each frame. Each state routine draws
 * and returns 1; leaving sets nextScene and switches to the fade-out state.
 */
#include "scenes/MapMenuScene.hpp"

#include <algorithm>

#include "core/Text.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "scenes/MenuCursor.hpp"
#include "scenes/SceneKit.hpp"
#include "shell/scene/SceneManager.hpp"

namespace {
constexpr int kMenuX = 256, kMenuY = 160, kRow = 16;
constexpr int kSlotListX = 160, kSlotListY = 96;
constexpr int kQuestionY = 240;
constexpr int kMapMusic = 1;
constexpr int kTotalLabel = 4, kSaveLabel = 12, kAutoOnLabel = 14, kNoSlotLabel = 16, kTitleLabel = 17;
constexpr DWORD kBlank = 16;
}  // namespace

cSceneMapMenu::cSceneMapMenu() : cScene(kSceneMapMenu) {
  auto route = [](int (cSceneMapMenu::*f)()) {
    return [f](cScene& s) { return (static_cast<cSceneMapMenu&>(s).*f)(); };
  };
  routines = {[](cScene& s) {
                static_cast<cSceneMapMenu&>(s).Draw();
                return static_cast<cSceneMapMenu&>(s).RunFadeIn();
              },
              route(&cSceneMapMenu::MenuState),      route(&cSceneMapMenu::SaveState),
              route(&cSceneMapMenu::AutoSaveState),  route(&cSceneMapMenu::BackToMapState),
              route(&cSceneMapMenu::BackToTitleState),
              [](cScene& s) {
                static_cast<cSceneMapMenu&>(s).Draw();
                return static_cast<cSceneMapMenu&>(s).RunFadeOut();
              }};
}

void cSceneMapMenu::Init() {
  RequestSceneBgm(kMapMusic);
  LoadScenePictures({SD_WINDOW, SD_ACCESSORY});
  const SystemData& sys = System();
  // Only enabled items up to kMapMenuTitle are listed, in item order; with none enabled, the save
  // item stands alone so the menu is never empty.
  for (int i = 0; i < static_cast<int>(sys.mapMenu.size()) && i <= kMapMenuTitle; ++i)
    if (sys.mapMenu[static_cast<std::size_t>(i)].bEnabled) items_.push_back(i);
  if (items_.empty()) items_.push_back(kMapMenuSave);
  Cursor().Reset();
  Cursor().Move(0, kMenuX, kMenuY, 0, kRow, 1, static_cast<int>(items_.size()));
}

void cSceneMapMenu::Draw() {
  DDFillRect(BackBuffer(), 0, 0, 640, 480, kBlank);
  const SystemData& sys = System();
  int longest = 0;
  for (int item : items_) longest = std::max(longest, LabelLength(sys.mapMenu[static_cast<std::size_t>(item)].label));
  Font& font = MenuFont();
  // The frame is one label unit wider than the longest label, at 16 dots per unit, and one row
  // high per item.
  font.DrawWindowFrame(BackBuffer(), kMenuX, kMenuY, 16 * (longest + 1), kRow * static_cast<int>(items_.size()));
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    font.DrawText(BackBuffer(), kMenuX + 16, kMenuY + kRow * i, sys.mapMenu[static_cast<std::size_t>(items_[static_cast<std::size_t>(i)])].label);
  const int total = Progress().nTotalScore;
  if (sys.bMenuTotalScore && total > 0) DrawCentred(320, kMenuY - 48, sys.Label(kTotalLabel) + std::to_string(total));
  // Once a sub-cursor is pushed, the menu row lies one level below the top, so the menu cursor is
  // drawn from there.
  const CursorRecord& menu = Cursor().Depth() > 1 ? Cursor().Below() : Cursor().Top();
  if (state == kMenu || Cursor().Depth() == 1) DrawMenuCursor(menu.x, menu.y);
  // While the save question is open, the slot row is one level down, because the question pushed
  // its own cursor.
  if (state == kSave && subState >= 1) DrawSlotList(kSlotListX, kSlotListY, slots_, firstSlot_, Cursor().Depth() > 2 ? Cursor().Below().row : Cursor().Top().row);
  if (!question_.empty()) DrawQuestion(320, kQuestionY, question_, question_.size() > 1, Cursor().Top().row);
  AnimateColours();
}

int cSceneMapMenu::MenuState() {
  Cursor().Move(MenuDirections(), kMenuX, kMenuY, 0, kRow, 1, static_cast<int>(items_.size()));
  if (MenuPressed(kDecide)) {
    PlaySystemSound(kSoundDecide);
    Cursor().Push(false);
    subState = 0;
    // The item index is added to kSave, so the states from kSave on must stay in the same order as
    // the menu items.
    state = kSave + items_[static_cast<std::size_t>(Cursor().Below().row)];
  } else if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundCancel);
    state = kBackToMap;
  }
  Draw();
  return 1;
}

// Returns the chosen row on decide (0 for the first answer), -2 on cancel and -1 while nothing is
// pressed; the question text is set again on every call.
int cSceneMapMenu::Question(int firstLabel) {
  const SystemData& sys = System();
  question_ = {sys.Label(firstLabel), sys.Label(firstLabel + 1)};
  Cursor().Move(MenuDirections(), 0, 0, 0, kRow, 1, 2);
  if (MenuPressed(kDecide)) return Cursor().Top().row;
  if (MenuPressed(kCancel)) return -2;
  return -1;
}

int cSceneMapMenu::SaveState() {
  GameProgress& p = Progress();
  // Step 0 runs once per entry: it reads the slot summaries and puts the cursor on the last used
  // slot, clamped into range.
  if (subState == 0) {
    slots_ = ReadSlotSummaries(kStorySlots);
    Cursor().Top().row = std::clamp(p.saveSlot, 0, kStorySlots - 1);
    firstSlot_ = FirstVisible(0, Cursor().Top().row, kStorySlots);
    subState = 1;
  }
  if (subState == 1) {
    Cursor().Move(MenuDirections(), kSlotListX, kSlotListY, 0, kRow, 1, kStorySlots);
    firstSlot_ = FirstVisible(firstSlot_, Cursor().Top().row, kStorySlots);
    if (MenuPressed(kDecide)) {
      PlaySystemSound(kSoundDecide);
      Cursor().Push(false);
      // The confirmation starts on its second answer, so an immediate decide does not save.
      Cursor().Top().row = 1;
      subState = 2;
    } else if (MenuPressed(kCancel)) {
      PlaySystemSound(kSoundCancel);
      Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
      state = kMenu;
    }
    Draw();
    return 1;
  }
  const int answer = Question(kSaveLabel);
  if (answer != -1) {
    if (answer == 0) {
      PlaySystemSound(kSoundSaved);
      // With the question's cursor pushed, the chosen slot row is the one below the top.
      p.saveSlot = Cursor().Below().row;
      SaveStorySlot(p, p.saveSlot, &slots_);
    } else {
      PlaySystemSound(answer == 1 ? kSoundDecide : kSoundCancel);
    }
    question_.clear();
    Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
    subState = 1;
  }
  Draw();
  return 1;
}

int cSceneMapMenu::AutoSaveState() {
  GameProgress& p = Progress();
  int answer = -1;
  // With no slot chosen yet there is only a notice: decide closes it as a second answer would, and
  // cancel as a cancel.
  if (p.saveSlot < 0) {
    question_ = {System().Label(kNoSlotLabel)};
    if (MenuPressed(kDecide)) answer = 1;
    if (MenuPressed(kCancel)) answer = -2;
  } else {
    // The first answer is preselected when auto save is on, and the second when it is off.
    if (subState == 0) Cursor().Top().row = p.autoSaveOn ? 0 : 1;
    subState = 1;
    answer = Question(kAutoOnLabel);
    if (answer == 0) {
      p.autoSaveOn = 1;
      // Turning it on also saves at once to the current slot.
      SaveStorySlot(p, p.saveSlot, nullptr);
    } else if (answer == 1) {
      p.autoSaveOn = 0;
    }
  }
  if (answer != -1) {
    PlaySystemSound(answer == -2 ? kSoundCancel : kSoundDecide);
    question_.clear();
    Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
    state = kMenu;
  }
  Draw();
  return 1;
}

int cSceneMapMenu::BackToMapState() {
  Scenes().nextScene = kSceneWorldMap;
  state = kFadeOut;
  Draw();
  return 1;
}

int cSceneMapMenu::BackToTitleState() {
  // The question starts on its second answer.
  if (subState == 0) Cursor().Top().row = 1;
  subState = 1;
  const int answer = Question(kTitleLabel);
  if (answer == 0) {
    PlaySystemSound(kSoundDecide);
    question_.clear();
    Scenes().nextScene = kSceneTitle;
    state = kFadeOut;
  } else if (answer != -1) {
    PlaySystemSound(answer == 1 ? kSoundDecide : kSoundCancel);
    question_.clear();
    Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
    state = kMenu;
  }
  Draw();
  return 1;
}

void cSceneMapMenu::Describe(Values& out) const {
  out.emplace_back("cursorRow", Cursor().Top().row);
  out.emplace_back("cursorDepth", Cursor().Depth());
  out.emplace_back("saveSlot", Progress().saveSlot);
  out.emplace_back("autoSaveOn", Progress().autoSaveOn);
}
