/*
 * Runs the title menu. Enabled items are listed and the cursor comes back to the item chosen last.
 * Decide sends each item its own way. New game and continue push a cursor record and open the
 * story slot list. Challenge loads its progress. Free play and replay open a file chooser. Options
 * changes scene and quit closes the game. The routines follow the states: fade in, menu, two slot
 * states sharing one routine, then fade out. A scene change always sets nextScene and moves to the
 * fade-out state.
 */
#include "scenes/TitleScene.hpp"

#include <algorithm>
#include <memory>

#include "core/Checked.hpp"
#include "core/Text.hpp"
#include "data/GameSettings.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "scenes/MenuCursor.hpp"
#include "scenes/PlayStart.hpp"
#include "scenes/ReplayStart.hpp"
#include "scenes/SceneKit.hpp"
#include "shell/scene/SceneManager.hpp"
#include "ui/FileChoiceDialog.hpp"

namespace {
constexpr int kMenuY = 232, kItemHeight = 32;
// The story slot list covers the menu from its third row down, below the
// title picture's upper half where games have their logo; the two rows that
// lead to it stay in sight.
constexpr int kSlotListX = 160, kSlotListY = kMenuY + 2 * kItemHeight;
constexpr int kTitleMusic = 0;
}  // namespace

cSceneTitle::cSceneTitle() : cScene(kSceneTitle) {
  // Wraps a member function as a routine that casts the scene back to cSceneTitle before calling
  // it.
  auto route = [](int (cSceneTitle::*f)()) {
    return [f](cScene& s) { return (static_cast<cSceneTitle&>(s).*f)(); };
  };
  routines = {[](cScene& s) {
                static_cast<cSceneTitle&>(s).Draw();
                return static_cast<cSceneTitle&>(s).RunFadeIn();
              },
              route(&cSceneTitle::MenuState), route(&cSceneTitle::SlotState), route(&cSceneTitle::SlotState),
              [](cScene& s) {
                static_cast<cSceneTitle&>(s).Draw();
                return static_cast<cSceneTitle&>(s).RunFadeOut();
              }};
}

std::vector<int> cSceneTitle::EnabledItems() {
  const SystemData& sys = System();
  std::vector<int> items;
  // Only entries up to kTitleQuit count. Each is kept as its item index, so a menu row maps to its
  // item.
  for (int i = 0; i < static_cast<int>(sys.titleMenu.size()) && i <= kTitleQuit; ++i) {
    if (sys.titleMenu[static_cast<std::size_t>(i)].bEnabled) items.push_back(i);
  }
  // The list is never empty, so the cursor always has a row.
  if (items.empty()) items.push_back(kTitleNew);
  return items;
}

void cSceneTitle::Init() {
  RequestSceneBgm(kTitleMusic);
  LoadScenePictures({SD_TITLE, SD_GAMEMODE, SD_ACCESSORY});
  items_ = EnabledItems();
  Cursor().Reset();
  // gameMode holds the item chosen last, since Choose sets it, so the cursor returns to that item.
  // A disabled item falls back to row 0.
  auto at = std::find(items_.begin(), items_.end(), Scenes().gameMode);
  Cursor().Top().row = at == items_.end() ? 0 : static_cast<int>(at - items_.begin());
  // A zero-direction Move only works out that row's pixel position.
  Cursor().Move(0, MenuX(), kMenuY, 0, kItemHeight, 1, static_cast<int>(items_.size()));
}

// The labels are centred on x 320; the cursor's column is left of them.
int cSceneTitle::MenuX() const { return 288 - LabelsWidth() / 2; }

int cSceneTitle::LabelsWidth() const {
  const SystemData& sys = System();
  // With a menu picture the width is the picture's own; text labels take 32 pixels per character.
  if (sys.bTitleMenuPicture) return AppSurfaces()[SD_GAMEMODE].nWidth;
  int longest = 0;
  for (int item : items_) longest = std::max(longest, LabelLength(sys.titleMenu[static_cast<std::size_t>(item)].label));
  return 32 * longest;
}

void cSceneTitle::Draw() {
  DDBlt(BackBuffer(), 0, 0, 640, 480, &AppSurfaces()[SD_TITLE], 0, 0, 0);
  const SystemData& sys = System();
  const int x = MenuX(), count = static_cast<int>(items_.size());
  // The window: the cursor's column, the labels and, for text labels, two
  // pixels more.
  const int width = 32 + LabelsWidth() + (sys.bTitleMenuPicture ? 0 : 2);
  Font& font = TitleFont();
  font.DrawWindowFrame(BackBuffer(), x, kMenuY, width, kItemHeight * count + 2);
  for (int i = 0; i < count; ++i) {
    const int item = items_[static_cast<std::size_t>(i)], y = kMenuY + kItemHeight * i;
    if (sys.bTitleMenuPicture) {
      DDSURFACEDATA& pic = AppSurfaces()[SD_GAMEMODE];
      // Each item draws the 32-pixel strip at item × 32 of the picture, so an item keeps its strip
      // when earlier items are disabled. For example, item 3 draws from y 96.
      DDBlt(BackBuffer(), x + 32, y, pic.nWidth, kItemHeight, &pic, 0, kItemHeight * item, 1);
    } else {
      font.DrawText(BackBuffer(), x + 32, y, sys.titleMenu[static_cast<std::size_t>(item)].label);
    }
  }
  // In the slot states the arrow is left to the slot list.
  if (state == kMenu || state == kFadeIn || state == kFadeOut) {
    const CursorRecord& c = Cursor().Top();
    // The +8 offsets put the 16-pixel arrow in the middle of the 32-pixel cursor column and row.
    DrawMenuCursor(c.x + 8, c.y + 8);
  }
  AnimateColours();
}

int cSceneTitle::MenuState() {
  // An open file chooser takes the frame, and the menu gets no input.
  if (files_.Active()) return FileChoiceFrame();
  const int count = static_cast<int>(items_.size());
  Cursor().Move(MenuDirections(), MenuX(), kMenuY, 0, kItemHeight, 1, count);
  if (MenuPressed(kDecide)) {
    PlaySystemSound(kSoundDecide);
    Choose(items_[static_cast<std::size_t>(Cursor().Top().row)]);
  }
  Draw();
  return 1;
}

void cSceneTitle::Choose(int item) {
  SceneManager& sm = Scenes();
  const SystemData& sys = System();
  // Every choice, quit included, is remembered as gameMode for the next visit.
  sm.gameMode = item;
  switch (item) {
    case kTitleNew:
    case kTitleContinue:
      sm.playKind = kPlayStory;
      sm.rankingOn = At(sys.rankings, kPlayStory).bOn;
      // A zeroed record is pushed for the slot list. Cancel pops it with kKeepBelow and so returns
      // to the same menu row.
      Cursor().Push(false);
      // subState 0 makes SlotState read the slots on its first frame.
      subState = 0;
      state = item == kTitleNew ? kNewSlot : kContinueSlot;
      break;
    case kTitleChallenge:
      sm.playKind = kPlayChallenge;
      sm.rankingOn = At(sys.rankings, kPlayChallenge).bOn;
      // The progress is loaded here, before the fade, so it is in place for the challenge scene.
      LoadChallengeGame(Progress());
      sm.nextScene = kSceneChallenge;
      state = kFadeOut;
      break;
    case kTitleFree:
      sm.playKind = kPlayFree;
      sm.rankingOn = At(sys.rankings, kPlayFree).bOn;
      OpenFileChoice(item);
      break;
    case kTitleReplay:
      sm.playKind = kPlayReplay;
      sm.rankingOn = At(sys.rankings, kPlayReplay).bOn;
      OpenFileChoice(item);
      break;
    case kTitleOptions:
      sm.nextScene = kSceneOption;
      state = kFadeOut;
      break;
    case kTitleQuit:
      CloseGame();
      break;
    default:
      break;
  }
}

void cSceneTitle::OpenFileChoice(int item) {
  const bool english = Settings().English == 1;
  if (item == kTitleFree)
    files_.Open(std::make_unique<cFileChoiceDialog>(
        english ? "load stage file" : Utf8ToSjis("ステージファイルの読み込み"), "data\\stg4\\",
        std::vector<std::string>{"stg4_", "rpl4_"}));
  else
    files_.Open(std::make_unique<cFileChoiceDialog>(
        english ? "load replay file" : Utf8ToSjis("リプレイファイルの読み込み"), "user_data\\rpl4\\",
        std::vector<std::string>{"rpl4_"}));
}

int cSceneTitle::FileChoiceFrame() {
  Draw();
  if (files_.Frame(BackBuffer()) == DialogResult::kOk)
    StartChosenFile(static_cast<const cFileChoiceDialog*>(files_.Last())->Chosen());
  return 1;
}

// A replay file plays back; a stage file starts a free play of it. A file
// that does not start ends the game.
void cSceneTitle::StartChosenFile(const std::string& path) {
  SceneManager& sm = Scenes();
  // Cleared so that a chosen stage file gets the project's free-play lives rather than endless
  // ones.
  sm.freeStageStart = 0;
  // The file name decides, not the folder, so a replay file picked from the stage list plays back.
  const bool started = IsReplayFileName(path) ? StartReplay(path) : StartSingleStage(path, false, nullptr);
  if (!started) {
    CloseGame();
    return;
  }
  sm.nextScene = kSceneStage;
  state = kFadeOut;
}

int cSceneTitle::SlotState() {
  SceneManager& sm = Scenes();
  if (subState == 0) {
    Cursor().Top() = CursorRecord{};
    // Without story saves, a new game starts at once, with no slot list and no save slot set.
    if (state == kNewSlot && !System().bStorySaves) {
      NewGame(Progress());
      sm.nextScene = kSceneWorldMap;
      state = kFadeOut;
      return 1;
    }
    slots_ = ReadSlotSummaries(kStorySlots);
    firstSlot_ = 0;
    subState = 1;
  }
  const int count = static_cast<int>(slots_.size());
  // The 16-pixel rows match the rows DrawSlotList draws.
  Cursor().Move(MenuDirections(), kSlotListX, kSlotListY, 0, 16, 1, count);
  const int slot = Cursor().Top().row;
  // The scroll follows the cursor so that its row stays in view.
  firstSlot_ = FirstVisible(firstSlot_, slot, count);
  // slot < count guards an empty list, where the row stays 0 from the zeroed record.
  if (MenuPressed(kDecide) && slot < count) {
    const bool used = slots_[static_cast<std::size_t>(slot)].bUsed;
    // A new game needs an empty slot and continue a used one. used equals (state == kNewSlot)
    // exactly when the slot is the wrong kind, and then it is refused.
    if (used == (state == kNewSlot)) {
      PlaySystemSound(kSoundRefused);
    } else if (state == kNewSlot) {
      PlaySystemSound(kSoundDecide);
      GameProgress& p = Progress();
      NewGame(p);
      // A new game started from a slot saves there, with auto-save on.
      p.autoSaveOn = 1;
      p.saveSlot = slot;
      sm.nextScene = kSceneWorldMap;
      state = kFadeOut;
    } else if (LoadStoryGame(Progress(), slot)) {
      PlaySystemSound(kSoundDecide);
      sm.nextScene = kSceneWorldMap;
      state = kFadeOut;
    } else {
      PlaySystemSound(kSoundRefused);
    }
  } else if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundCancel);
    Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
    state = kMenu;
    subState = 0;
  }
  Draw();
  // The list is drawn only while choosing. After decide or cancel the state has changed, so this
  // frame shows none.
  if (state == kNewSlot || state == kContinueSlot) DrawSlotList(kSlotListX, kSlotListY, slots_, firstSlot_, slot);
  return 1;
}

void cSceneTitle::Describe(Values& out) const {
  // Within the slot list the menu row is in the record below the pushed one, while cursorRow still
  // reports the top record.
  const CursorRecord& menu = Cursor().Depth() > 1 ? Cursor().Below() : Cursor().Top();
  out.emplace_back("cursorRow", Cursor().Top().row);
  out.emplace_back("itemCount", static_cast<int>(items_.size()));
  if (menu.row >= 0 && menu.row < static_cast<int>(items_.size()))
    out.emplace_back("item", items_[static_cast<std::size_t>(menu.row)]);
  // File counts are reported only while a file chooser is the current dialog.
  if (const auto* files = dynamic_cast<const cFileChoiceDialog*>(files_.Current())) {
    out.emplace_back("fileCount", files->Count());
    out.emplace_back("fileRow", files->Row());
  }
}
