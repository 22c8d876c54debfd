#include "stage/scene/StageScene.hpp"

#include <utility>

#include "audio/MusicRequest.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "data/PlayerFiles.hpp"
#include "data/SystemData.hpp"
#include "input/FrameInput.hpp"
#include "input/Pad.hpp"
#include "platform/Clock.hpp"
#include "platform/Keys.hpp"
#include "platform/MessageQueue.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/DisplayState.hpp"
#include "render/FontSet.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/ReplaySession.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/StageLoad.hpp"
#include "stage/draw/PictureSheet.hpp"
#include "stage/draw/StageFrame.hpp"
#include "stage/draw/StatusDraw.hpp"
#include "stage/flows/FlowInstall.hpp"
#include "stage/play/Play.hpp"
#include "stage/scene/ResultsWindow.hpp"
#include "stage/scene/StageNext.hpp"
#include "stage/scene/StageRules.hpp"

namespace {
constexpr int kVkSpace = 0x20;
constexpr int kVkF1 = 0x70, kVkF2 = 0x71;
constexpr int kSoundDecide = 1, kSoundRefused = 3, kSoundPause = 4, kSoundWaitKey = 12;
constexpr int kRefusedSoundFrames = 60;  // the refusal sound of an empty replay repeats at most this often
constexpr int kStageMusicKind = 4;
constexpr int kPauseLabels = 19;                      // labels 19..22: end, resume, retry, back to the map
constexpr int kRetryLabel = 23, kMapLabel = 24;       // the continue choice
constexpr int kSingleStageNotice = 27;                // "スペースキーで終了"
constexpr int kManualRankingNotice = 28;              // "F3キーでランキングへ登録"
constexpr int kResultsX = 336, kResultsY = 224;
constexpr DWORD kBlankColour = 16;

DDSURFACEDATA* Back() { return &Display().BackBuffer; }

void PostClose() { platform::MainWindowTarget::Get().Post(platform::WM_CLOSE); }

// The world-map switch of the current stage in a story play (set: cleared),
// or null when the stage number names none.
int* StorySwitch(GameProgress& p) {
  if (p.nStageNumber < 0 || p.nStageNumber >= static_cast<int>(p.switches.size())) return nullptr;
  return &p.switches[static_cast<std::size_t>(p.nStageNumber)];
}
}  // namespace

void cStageScene::Services::PlaySound(int number) { PlaySystemSound(number); }

void cStageScene::Services::StartBgm(int number, int loop) {
  SceneManager& sm = Scenes();
  GameMusic().stageLoop = loop;
  sm.lastBgmNumber = number;
  sm.lastBgmFlag = 1;
  platform::MainWindowTarget::Get().Send(platform::UM_BGM, kStageMusicKind, number);
}

int cStageScene::Services::PlayingBgm() const {
  const SceneManager& sm = Scenes();
  return sm.lastBgmFlag != 0 ? sm.lastBgmNumber : 0;
}

void cStageScene::Services::ShowBox(const std::string& text) { ErrorBox("%s", text.c_str()); }

void cStageScene::Services::CloseProgram() { PostClose(); }

TextExtent cStageScene::Services::MeasureText(const std::string& text) const {
  const TEXTSIZE size = MessageFont().Measure(text);
  return {size.cx, size.cy};
}

bool cStageScene::Services::LoadPicture(int number, int& w, int& h) {
  std::string failed;
  if (scene_.pictures_.Load(Database().pictures, number, w, h, failed)) return true;
  // A picture that does not load ends the game (the box is also logged).
  ErrorBox("%s 読み込み失敗！", SjisToUtf8(failed).c_str());
  PostClose();
  return false;
}

cStageScene::cStageScene(StageSceneHooks hooks) : cScene(kSceneStage), hooks_(std::move(hooks)), services_(*this) {
  // A stage whose set-up was refused has no play to draw or run: its frames
  // do nothing until the close it asked for comes.
  auto route = [](int (cStageScene::*f)()) {
    return [f](cScene& s) {
      auto& scene = static_cast<cStageScene&>(s);
      return scene.refused_ ? 1 : (scene.*f)();
    };
  };
  routines = {route(&cStageScene::FadeInState),   route(&cStageScene::StartState),
              route(&cStageScene::PlayState),     route(&cStageScene::PauseState),
              route(&cStageScene::ClearState),    route(&cStageScene::ContinueState),
              route(&cStageScene::GameOverState), route(&cStageScene::FadeOutState)};
}

cStageScene::~cStageScene() = default;

void cStageScene::Init() {
  const SceneManager& sm = Scenes();
  // The stage's pictures: the common sheets unless this scene ran before.
  if (sm.prevScene != kSceneStage) LoadStagePictures();
  backgrounds_.Load(PlayStage().backgrounds);
  effects_.Load(Database().effects);
  swords_.Load(Database().swordTypes);
  PlayContext ctx;
  ctx.stage = &PlayStage();
  ctx.kept = &KeptStage();
  ctx.db = &Database();
  ctx.sys = &System();
  ctx.progress = &Progress();
  ctx.services = &services_;
  play_ = std::make_unique<cPlay>(ctx);
  nextStage_.clear();
  InstallFlowRunner(*play_);
  play_->bSingleStage = sm.freeStageStart != 0;
  play_->bReplayPlayback = sm.playKind == kPlayReplay;
  SetCurrentPlay(play_.get());
  SetStage(sm.prevScene == kSceneStage, true);
}

void cStageScene::SetStage(bool loadStage, bool restartMusic) {
  // Playback plays the replay's stage (read again when it starts over) with
  // its seed; any other attempt is recorded from here.
  ReplaySession& replays = Replays();
  if (play_->bReplayPlayback) {
    if (loadStage && !ReloadPlayback()) {
      refused_ = true;
      PostClose();
      return;
    }
    replays.playback.Rewind();
    play_->nSeed = static_cast<std::uint32_t>(replays.playback.nSeed);
  } else {
    play_->nSeed = platform::SystemClock::Get().NowMs();
    replays.StartAttempt(Progress(), play_->nSeed);
  }
  // The pictures commands showed go with the old stage (the new one's
  // start may show its own).
  pictures_.Clear();
  DDSetVirtualBackBuffer(false);
  settingUp_ = true;
  const bool built = play_->SetStage(loadStage, restartMusic);
  settingUp_ = false;
  refused_ = !built;
  if (!built) {
    PostClose();
    return;
  }
  backgrounds_.ResetDrifts();
  // On an 8-bit display the stage starts with the whole palette set again.
  if (Display().nBpp == 8) DDSetPaletteEntries(0, 256, DisplayPalette().data());
  Scenes().frameRate = play_->FrameRate();
  // Every pad starts the stage without history (what was polled for this
  // frame stays); a button held when play starts counts only once it has
  // been released.
  for (PADSTATE& pad : Pads()) {
    const PADSTATE polled = pad;
    PadReset(pad);
    pad.wDir = polled.wDir;
    pad.wButton = polled.wButton;
    pad.nDirNumber = polled.nDirNumber;
  }
  PadHoldButtons(Pads()[0]);
  counter_ = 0;
}

int cStageScene::Frame() {
  const bool down = platform::IsKeyDown(kVkSpace);
  spacePressed_ = down && !spaceDown_;
  spaceDown_ = down;
  if (refusedWait_ > 0) --refusedWait_;
  return cScene::Frame();
}

const PADSTATE& cStageScene::FramePad() {
  PADSTATE& pad = Pads()[0];
  PadApplyButtonHold(pad);
  return TrackPad(pad);
}

const PADSTATE& cStageScene::TrackPad(PADSTATE& pad) {
  previousButtons_ = buttons_;
  buttons_ = pad.wButton;
  return pad;
}

bool cStageScene::NewlyPressed(int button) const {
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << button);
  return (buttons_ & bit) != 0 && (previousButtons_ & bit) == 0;
}

bool cStageScene::OpenPauseOnSpace() {
  if (!spacePressed_) return false;
  PlaySystemSound(kSoundPause);
  savedState_ = state;
  savedSubState_ = subState;
  const SystemData& sys = System();
  GameProgress& p = Progress();
  std::vector<std::string> labels;
  for (int i = 0; i < 4; ++i) labels.push_back(sys.Label(kPauseLabels + i));
  bool challengeCleared = p.nStageNumber >= 1 && p.nStageNumber <= static_cast<int>(p.challengeRecords.size()) &&
                          p.challengeRecords[static_cast<std::size_t>(p.nStageNumber - 1)].bCleared != 0;
  std::array<bool, 4> on = PauseMenuEntries(sys, Scenes().playKind, StorySwitch(p) && *StorySwitch(p) != 0, challengeCleared);
  menu_.Open(std::move(labels), std::vector<bool>(on.begin(), on.end()), 1);
  state = kStagePause;
  DrawFrame(false);
  menu_.Draw(Back());
  return true;
}

int cStageScene::MenuFrame() {
  FramePad();
  ApplyMenuFilters();
  const int choice = menu_.Step(Pads()[0]);
  DrawFrame(false);
  menu_.Draw(Back());
  return choice;
}

void cStageScene::EndScene(int next) {
  Scenes().nextScene = next;
  state = kStageFadeOut;
}

// Back to the world map without a clear: the map puts the figure back on the
// cell it came from instead of starting the stage again.
void cStageScene::LeaveForMap() {
  Progress().bReturnToMap = 1;
  EndScene(kSceneWorldMap);
}

void cStageScene::DrawFrame(bool advance) {
  StageOverlay overlay;
  if (Scenes().freeStageStart) overlay.notice = System().Label(kSingleStageNotice);
  // Places reached in a manual registration mode: F3 enters them.
  if (state == kStageClear && ManualRankingOffered()) overlay.notice = System().Label(kManualRankingNotice);
  overlay.effects = &effects_;
  overlay.swords = &swords_;
  overlay.backgroundsOnly = state == kStagePause && System().bHidePlayWhilePaused != 0;
  overlay.pictures = &pictures_;
  overlay.screenEffect = &screenEffect_;
  overlay.frozen = waiting_ || state != kStagePlay;
  play_->PresentFrame(overlay.frozen);
  DrawStageFrame(Back(), backgrounds_, *play_, System(), overlay, advance);
}

int cStageScene::FadeInState() {
  FramePad();
  DrawFrame(true);
  if (FadeIn()) state = kStageStart;
  return 1;
}

int cStageScene::StartState() {
  FramePad();
  DrawFrame(true);
  const StageSettings& s = play_->Settings();
  StartBannerFrame f = StartBannerAt(counter_++, play_->bReplayPlayback, s.bStartBannerCounter != 0,
                                     s.bStartBanner != 0);
  if (f.shown) DrawBanner(Back(), f.banner, Progress().nRunCount);
  banner_ = f.shown ? static_cast<int>(f.banner) : -1;
  if (f.done) {
    banner_ = -1;
    play_->RestartHeroAnim();
    state = kStagePlay;
    counter_ = 0;
  }
  return 1;
}

const PADSTATE* cStageScene::PlayPad() {
  if (!play_->bReplayPlayback) {
    PADSTATE& pad = Pads()[0];
    FramePad();
    // The key sequences of flows read the runs of this history: it holds the
    // play frames only, so that a replay, which holds them too, gives every
    // flow the same history.
    PadUpdateHistory(pad);
    Replays().current.replay.RecordFrame(pad.wDir, pad.wButton);
    return &pad;
  }
  std::uint16_t dir = 0, buttons = 0;
  if (Replays().playback.PlayFrame(dir, buttons)) return nullptr;
  PADSTATE& pad = Pads()[0];
  PadNeutral(pad);
  PadClearButtons(pad);
  pad.wDir = dir;
  pad.wButton = buttons;
  pad.nDirNumber = PadDirectionSteps(dir);
  PadUpdateHistory(pad);
  return &TrackPad(pad);
}

bool cStageScene::SaveKeys() {
  if (play_->bReplayPlayback) return false;
  const bool f1 = platform::IsKeyDown(kVkF1), f2 = platform::IsKeyDown(kVkF2);
  if (!f1 && !f2) {
    saveKeyHeld_ = false;
    return false;
  }
  // One save per press: a key still held after its save waits to be released.
  if (saveKeyHeld_) return false;
  const ReplayKey key = f1 ? ReplayKey::kCurrent : ReplayKey::kPrevious;
  if (Replays().Take(key).replay.Empty()) {
    if (refusedWait_ == 0) {
      PlaySystemSound(kSoundRefused);
      refusedWait_ = kRefusedSoundFrames;
    }
    return false;
  }
  PlaySystemSound(kSoundDecide);
  saveKeyHeld_ = true;
  // The main window saves under the name chosen in the dialog (a cancelled
  // dialog saves nothing), or under the proposed name.
  if (hooks_.replaySaveDialog) {
    std::string chosen = AskReplayName();
    if (chosen.empty()) return true;
    Replays().chosenName = std::move(chosen);
  }
  platform::MainWindowTarget::Get().Send(platform::UM_SAVEREPLAY, static_cast<platform::WPARAM>(key));
  return true;
}

void cStageScene::RestartPlayback() {
  SetStage(true, true);
  state = kStageStart;
}

int cStageScene::PlayState() {
  if (OpenPauseOnSpace() || SaveKeys()) return 1;
  const PADSTATE* pad = PlayPad();
  if (!pad) {
    RestartPlayback();
    return 1;
  }
  PlayOutcome outcome = play_->Tick(*pad);
  DrawFrame(true);
  if (outcome == PlayOutcome::kStageClear) {
    const SceneManager& sm = Scenes();
    if (TakesOverVariables(System(), sm.playKind, sm.freeStageStart != 0))
      Progress().variables = Progress().workVariables;
    state = kStageClear;
    counter_ = 0;
    FindClearRankings();
  } else if (outcome == PlayOutcome::kHeroDeathOver) {
    AfterHeroDeath();
  }
  return 1;
}

void cStageScene::AfterHeroDeath() {
  if (play_->bReplayPlayback) {
    RestartPlayback();
    return;
  }
  if (play_->HeroDeathOver() == AfterDeath::kGameOver) {
    state = kStageGameOver;
    counter_ = 0;
    return;
  }
  play_->ReleaseCarried();
  const SceneManager& sm = Scenes();
  const SystemData& sys = System();
  if (sm.playKind == kPlayStory && sys.bStoryRetry) {
    menu_.Open({sys.Label(kRetryLabel), sys.Label(kMapLabel)}, {true, true}, 0);
    state = kStageContinue;
    return;
  }
  SetStage(true, false);
  state = kStageStart;
}

int cStageScene::PauseState() {
  switch (MenuFrame()) {
    case 0:
      EndScene(kSceneTitle);
      break;
    case 1:
      state = savedState_;
      subState = savedSubState_;
      PadHoldButtons(Pads()[0]);
      break;
    case 2:
      SetStage(true, false);
      state = kStageStart;
      break;
    case 3:
      LeaveForMap();
      break;
    default:
      break;
  }
  return 1;
}

int cStageScene::ClearState() {
  if (NameEntryFrame() || OpenPauseOnSpace()) return 1;
  const StageSettings& s = play_->Settings();
  if (!s.bShortClear && (SaveKeys() || ManualRankingKey())) return 1;
  FramePad();
  counter_ = NextClearCounter(counter_, s.bClearBanner != 0);
  DrawClear(true);
  if (s.bShortClear) {
    if (counter_ >= kClearCounterDone) LeaveClear();
  } else if (counter_ >= kClearCounterDone && NewlyPressed(0) && !AutomaticRanking()) {
    PlaySystemSound(kSoundDecide);
    LeaveClear();
  }
  return 1;
}

void cStageScene::DrawClear(bool advance) {
  DrawFrame(advance);
  if (play_->Settings().bClearBanner)
    DrawBanner(Back(), Banner::Clear, 0, counter_ < kClearFadeEnd ? kClearFadeEnd - counter_ : 0);
  if (ResultsShown()) DrawResultsWindow(Back(), kResultsX, kResultsY, LayOutResults(System(), reach_));
}

std::string cStageScene::ClearLeadsTo() const {
  if (play_->bReplayPlayback) return {};
  return NextStageFile(play_->stageClear, PlayStage().sPath);
}

void cStageScene::LeaveClear() {
  GameProgress& p = Progress();
  if (play_->Settings().bCarryValues) play_->StoreCarried();
  const StageClearRequest& r = play_->stageClear;
  if (r.bRequested && r.bMapPos) {
    p.nMapX = r.nMapX;
    p.nMapY = r.nMapY;
  }
  // A clear that names a next stage file that exists plays it next (it is
  // loaded once this scene has faded out), the hero at the start it chose.
  nextStage_ = ClearLeadsTo();
  if (!nextStage_.empty()) {
    play_->CarryHeroToNextStage();
    ++p.nRunCount;
    p.nContinue[0] = r.bStartPos ? 1 : 0;
    p.nContinue[1] = r.nStartX;
    p.nContinue[2] = r.nStartY;
    p.nContinue[3] = r.bStartFacesRight ? 1 : 0;
    EndScene(kSceneStage);
    return;
  }
  p.nContinue[0] = 0;
  // Where the play goes after a cleared stage, by the kind of play.
  switch (Scenes().playKind) {
    case kPlayStory:
      if (int* cleared = StorySwitch(p)) *cleared = 1;
      // A stage of several areas is one run: its best is the run's score.
      RecordStageBest(p, RunScore(p));
      EndScene(kSceneWorldMap);
      break;
    case kPlayChallenge:
      RecordChallengeClear(p, RunTotals(p)[0], System().nChallengeStages);
      EndScene(kSceneChallenge);
      break;
    default:
      EndScene(kSceneStage);
      break;
  }
}

bool cStageScene::ResultsShown() const {
  return state == kStageClear && counter_ >= kClearCounterDone && reach_.applies && !play_->Settings().bShortClear;
}

void cStageScene::Describe(Values& out) const {
  out.emplace_back("banner", state == kStageStart ? banner_ : -1);
  DescribeSaveDialog(out);
  out.emplace_back("resultsShown", ResultsShown() ? 1 : 0);
  for (int c = 0; c < kRankingCategories; ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    if (!reach_.shown[i]) continue;
    out.emplace_back("result" + std::to_string(c), reach_.values[i]);
    out.emplace_back("place" + std::to_string(c), reach_.places[i]);
  }
}

void cStageScene::FindClearRankings() {
  const SceneManager& sm = Scenes();
  reach_ = RankingReach{};
  // A stage that another one follows is not ranked (unless the play is of
  // one stage named at start).
  if (!sm.freeStageStart && (!sm.rankingOn || !ClearLeadsTo().empty())) return;
  reach_ = FindRankingPlaces(System(), sm.playKind, sm.freeStageStart != 0, PlayStage(), Progress(), RunTotals(Progress()));
}

int cStageScene::ContinueState() {
  const int choice = MenuFrame();
  if (choice == 0) {
    SetStage(true, false);
    state = kStageStart;
  } else if (choice == 1) {
    LeaveForMap();
  }
  return 1;
}

int cStageScene::GameOverState() {
  if (OpenPauseOnSpace() || SaveKeys()) return 1;
  FramePad();
  DrawFrame(true);
  if (play_->Settings().bGameOverBanner) DrawBanner(Back(), Banner::GameOver);
  if (NewlyPressed(0)) {
    PlaySystemSound(kSoundDecide);
    EndScene(kSceneTitle);
  }
  return 1;
}

int cStageScene::FadeOutState() {
  if (!FadeOut()) return 1;
  SceneManager& sm = Scenes();
  // The next stage a clear named is loaded now that the play no longer
  // shows. Otherwise a free play, or a play of one stage named at start,
  // plays its stage file afresh: it is loaded again before the next scene
  // starts.
  if (!nextStage_.empty()) {
    if (!LoadStageForPlay(nextStage_, true, PlayStage(), &KeptStage(), &HeroCopy(), CurrentStageReadContext()))
      PostClose();
  } else if ((sm.playKind == kPlayFree || sm.freeStageStart) && hooks_.reloadSingleStage &&
             !hooks_.reloadSingleStage()) {
    PostClose();
  }
  DDFillRect(Back(), 0, 0, 640, 480, kBlankColour);
  sm.frameRate = 60;
  sm.prevScene = kSceneStage;
  sm.curScene = sm.nextScene;
  // Playing on in this scene (the next stage, or the same one again) starts
  // it from its initialisation.
  if (sm.curScene == kSceneStage) state = -1;
  return 1;
}

bool cStageScene::TakesWaits() const {
  return hooks_.beginWaitFrame && hooks_.presentWaitFrame && state == kStagePlay && !waiting_ && !settingUp_;
}

void cStageScene::RunWait(const WaitRequest& request) {
  if (!hooks_.beginWaitFrame || !hooks_.presentWaitFrame) return;
  // The wait reads its own copy of the pads; the play's pads come back after.
  const std::vector<PADSTATE> saved = Pads();
  PadReset(Pads()[0]);
  int first = request.nFirstFrames, timed = request.nTimedFrames;
  bool keyEnded = false;
  const bool wasWaiting = std::exchange(waiting_, true);
  std::uint16_t previous = 0;
  while (hooks_.beginWaitFrame()) {
    const std::uint16_t now = Pads()[0].wButton;
    const bool pressed = (now & 1) != 0 && (previous & 1) == 0;
    previous = now;
    if (refusedWait_ > 0) --refusedWait_;
    SaveKeys();
    if (first > 0) {
      --first;
    } else if (request.bWaitForKey) {
      if (pressed) {
        PlaySystemSound(request.nKeySound == 1 ? kSoundWaitKey : kSoundDecide);
        keyEnded = true;
        break;
      }
    } else if (--timed < 0) {
      break;
    }
    DrawFrame(false);
    hooks_.presentWaitFrame();
  }
  waiting_ = wasWaiting;
  Pads() = saved;
  if (keyEnded) PadHoldButtons(Pads()[0]);
}
