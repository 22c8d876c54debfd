/*
 * Runs the options screen as three routines: fade in, options and fade out. The options routine
 * switches between choosing a row and editing a number. Editing pushes a cursor record, and up and
 * down change the stored option directly, applying colours and volume at once. Cancel restores the
 * value saved on entry. The name row opens a name-entry dialog, which takes every frame until it
 * closes. Back or cancel sets the title as the next scene and fades out. The fade-out then starts
 * or ends the music to match the switch, writes the options file and resets the shared cursor.
 */
#include "scenes/OptionScene.hpp"

#include <memory>
#include <string>

#include "audio/Bgm.hpp"
#include "audio/Sound.hpp"
#include "core/Checked.hpp"
#include "data/GameSettings.hpp"
#include "data/PlayerFiles.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "scenes/MenuCursor.hpp"
#include "scenes/SceneKit.hpp"
#include "scenes/TitleScene.hpp"
#include "shell/scene/SceneManager.hpp"
#include "ui/NameEntryDialog.hpp"

namespace {
// Rows start at y 96 and are 16 pixels apart. The arrow sits at x 48 while choosing and at x 192,
// beside the value, while editing.
constexpr int kRowsY = 96, kRow = 16, kLabelX = 64, kValueX = 208, kCursorX = 48, kValueCursorX = 192;
constexpr int kOptionMusicSlot = 3;
constexpr int kOptionItems = 6;
// The highest value of each numbered item, indexed by OptionItem: colours, music, volume and
// ranking mode. Edit wraps from this value to 0 and from below 0 back to it.
constexpr int kMaximum[] = {23, 1, 10, 3};
constexpr DWORD kBlank = 16;
}  // namespace

cSceneOption::cSceneOption() : cScene(kSceneOption) {
  routines = {[](cScene& s) {
                auto& o = static_cast<cSceneOption&>(s);
                o.Draw();
                return o.RunFadeIn();
              },
              [](cScene& s) { return static_cast<cSceneOption&>(s).OptionsState(); },
              [](cScene& s) { return static_cast<cSceneOption&>(s).FadeOutState(); }};
}

void cSceneOption::Init() {
  RequestSceneBgm(kOptionMusicSlot);
  LoadScenePictures({SD_WINDOW, SD_ACCESSORY});
  Cursor().Reset();
  const SystemData& sys = System();
  // Each enabled entry among the project's first kOptionItems is kept as its OptionItem index, so
  // cursor row r edits items_[r].
  for (int i = 0; i < static_cast<int>(sys.optionMenu.size()) && i < kOptionItems; ++i)
    if (sys.optionMenu[static_cast<std::size_t>(i)].bEnabled) items_.push_back(i);
  // An empty list would give the cursor zero rows, so the colour row is shown alone instead.
  if (items_.empty()) items_.push_back(kOptionColours);
  // kFirstFrame makes OptionsState place the cursor on its first call.
  subState = kFirstFrame;
}

// Returns a pointer into the global OptionData, so Edit changes the stored option itself.
int* cSceneOption::Setting(int item) const {
  OptionData& o = Options();
  switch (item) {
    case kOptionColours: return &o.nColorSet;
    case kOptionMusic: return &o.bMusic;
    case kOptionVolume: return &o.nVolume;
    case kOptionRankingMode: return &o.nRankingMode;
    default: return nullptr;
  }
}

void cSceneOption::Apply(int item) const {
  const OptionData& o = Options();
  if (item == kOptionColours) DDSetColorSet(o.nColorSet);
  if (item == kOptionVolume) {
    // The volume is converted once and then set on every buffer copy of every sound entry, so the
    // change is heard while editing.
    const int volume = MasterVolume(o.nVolume);
    for (SOUNDENTRY& e : Sounds().Entries())
      for (int copy = 0; copy < e.nBuffers; ++copy) DS_SetVolume(e, copy, volume, false);
  }
}

void cSceneOption::Draw() const {
  DDSURFACEDATA* back = BackBuffer();
  DDFillRect(back, 0, 0, 640, 480, kBlank);
  const SystemData& sys = System();
  const OptionData& o = Options();
  DrawListWindow(At(sys.titleMenu, kTitleOptions).label);
  Font& font = MenuFont();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const int item = items_[static_cast<std::size_t>(i)], y = kRowsY + kRow * i;
    font.DrawText(back, kLabelX, y, sys.optionMenu[static_cast<std::size_t>(item)].label);
    std::string value;
    if (item == kOptionColours) value = std::to_string(o.nColorSet);
    if (item == kOptionMusic) value = o.bMusic ? "ON" : "OFF";
    if (item == kOptionVolume) value = std::to_string(o.nVolume);
    if (item == kOptionRankingMode) value = At(sys.rankingModes, o.nRankingMode);
    if (item == kOptionName) value = o.rankingName;
    // The name is drawn with the font's m_bIcon flag cleared, and the flag is restored afterwards
    // for the next row.
    const bool icons = font.m_bIcon;
    if (item == kOptionName) font.m_bIcon = false;
    font.DrawText(back, kValueX, y, value);
    font.m_bIcon = icons;
  }
  // While editing, the pushed record is on top, so the edited row's position comes from the record
  // below. The arrow moves beside the value.
  if (state == kOptions && subState == kEditing) {
    const CursorRecord& row = Cursor().Below();
    DDBlt(back, row.x, row.y, 16, 16, &AppSurfaces()[SD_ACCESSORY], 80, 0, 1);
    DrawMenuCursor(kValueCursorX, row.y);
  } else {
    DrawMenuCursor(Cursor().Top().x, Cursor().Top().y);
  }
  AnimateColours();
}

int cSceneOption::OptionsState() {
  if (subState == kFirstFrame) {
    // A zeroed record and a zero-direction Move put the cursor on row 0 with its pixel position
    // worked out.
    Cursor().Top() = CursorRecord{};
    Cursor().Move(0, kCursorX, kRowsY, 0, kRow, 1, static_cast<int>(items_.size()));
    subState = kChoosing;
  }
  // While the name dialog is open it gets the whole frame, and the menu takes no input.
  if (nameEntry_.Active()) {
    Draw();
    // The ranking name: OK keeps the name entered.
    if (nameEntry_.Frame(BackBuffer()) == DialogResult::kOk)
      Options().rankingName = static_cast<const cNameEntryDialog*>(nameEntry_.Last())->Name();
    return 1;
  }
  if (subState == kChoosing) {
    Choose();
  } else {
    Edit();
  }
  Draw();
  return 1;
}

void cSceneOption::Choose() {
  SceneManager& sm = Scenes();
  Cursor().Move(MenuDirections(), kCursorX, kRowsY, 0, kRow, 1, static_cast<int>(items_.size()));
  if (MenuPressed(kDecide)) {
    PlaySystemSound(kSoundDecide);
    // The top record's row indexes items_ and gives the chosen OptionItem.
    edited_ = items_[static_cast<std::size_t>(Cursor().Top().row)];
    if (int* setting = Setting(edited_)) {
      maximum_ = kMaximum[edited_];
      // The value before editing is kept so that cancel can restore it.
      savedValue_ = *setting;
      // A zeroed record goes over the row's record. Pop with kKeepBelow later returns to the same
      // row.
      Cursor().Push(false);
      subState = kEditing;
    } else if (edited_ == kOptionName) {
      nameEntry_.Open(std::make_unique<cNameEntryDialog>(Options().rankingName, Settings().English == 1));
    } else if (edited_ == kOptionBack) {
      sm.nextScene = kSceneTitle;
      subState = kFirstFrame;
      state = kFadeOut;
    }
  } else if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundCancel);
    sm.nextScene = kSceneTitle;
    subState = kFirstFrame;
    state = kFadeOut;
  }
}

void cSceneOption::Edit() {
  int& value = *Setting(edited_);
  const std::uint16_t dir = MenuDirections();
  // Up (bit 4) raises the value and down (bit 8) lowers it, wrapping between 0 and maximum_. For
  // volume, 10 + 1 gives 0 and 0 - 1 gives 10. Each change is applied at once.
  for (std::uint16_t step : {std::uint16_t{4}, std::uint16_t{8}}) {
    if (!(dir & step)) continue;
    value += step == 4 ? 1 : -1;
    if (value < 0) value = maximum_;
    if (value > maximum_) value = 0;
    Apply(edited_);
  }
  DS_PlayCursor(dir, 2, 0);
  if (MenuPressed(kDecide)) {
    PlaySystemSound(kSoundDecide);
    Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
    subState = kChoosing;
  } else if (MenuPressed(kCancel)) {
    PlaySystemSound(kSoundCancel);
    // Cancel puts back the value from before editing and applies it, undoing colour or volume
    // changes heard meanwhile.
    value = savedValue_;
    Apply(edited_);
    Cursor().Pop(MenuCursor::PopMode::kKeepBelow);
    subState = kChoosing;
  }
}

int cSceneOption::FadeOutState() {
  Draw();
  // The fade keeps drawing the screen until FadeOut reports that it is done.
  if (!FadeOut()) return 1;
  DDFillRect(BackBuffer(), 0, 0, 640, 480, kBlank);
  SceneManager& sm = Scenes();
  const OptionData& o = Options();
  const bool running = Bgm().Initialised();
  // The music switch takes effect only here. Music that is running but switched off is ended.
  // Music that is switched on but not running is ended and started again with the default slots.
  if (running != (o.bMusic != 0)) {
    BGM_End();
    if (o.bMusic) BGM_Init(1, DefaultMusicSlots(false), DefaultMusicSlots(true), 5);
    sm.lastBgmNumber = 0;
  }
  // The options are written on every exit from the scene, whether or not anything changed.
  SaveRecordFile(Options(), paths::kOption);
  Cursor().Reset();
  sm.prevScene = kSceneOption;
  sm.curScene = sm.nextScene;
  return 1;
}

void cSceneOption::Describe(Values& out) const {
  // While editing, the edited row is in the record below the pushed one.
  out.emplace_back("cursorRow", Cursor().Depth() > 1 ? Cursor().Below().row : Cursor().Top().row);
  out.emplace_back("editing", subState == kEditing ? edited_ : -1);
  out.emplace_back("itemCount", static_cast<int>(items_.size()));
}
