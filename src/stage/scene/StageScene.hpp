#pragma once
// cStageScene: scene 4, stage play. It owns the play, runs one play frame per
// display frame, and around it the states of the scene: 0 fade-in, 1 start
// banners, 2 play, 3 pause menu, 4 stage clear, 5 continue choice, 6 game
// over, 7 fade-out and hand-over to the scene the ending state chose.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/scene/Scene.hpp"
#include "stage/draw/BackgroundDraw.hpp"
#include "stage/draw/EffectDraw.hpp"
#include "stage/draw/PresentDraw.hpp"
#include "stage/draw/SwordDraw.hpp"
#include "stage/play/PlayServices.hpp"
#include "stage/scene/StageMenu.hpp"
#include "stage/scene/StageRanking.hpp"
#include "ui/Dialog.hpp"

class cPlay;
struct PADSTATE;

// What the scene needs from the application around it.
struct StageSceneHooks {
  // One frame of pacing and input for a modal wait; false when the game ends.
  std::function<bool()> beginWaitFrame;
  // Presents a modal wait's frame.
  std::function<void()> presentWaitFrame;
  // Loads the single stage of the play again before the hand-over; false
  // when it does not load.
  std::function<bool()> reloadSingleStage;
  // F1 and F2 ask for the replay's name in the save dialog, in frames of
  // their own (false: the proposed name is taken at once).
  bool replaySaveDialog = false;
};

enum StageState {
  kStageFadeIn = 0,
  kStageStart = 1,
  kStagePlay = 2,
  kStagePause = 3,
  kStageClear = 4,
  kStageContinue = 5,
  kStageGameOver = 6,
  kStageFadeOut = 7,
};

class cStageScene : public cScene {
 public:
  explicit cStageScene(StageSceneHooks hooks);
  ~cStageScene() override;

  // The space key is watched on every frame: a press opens the pause menu.
  int Frame() override;
  void Init() override;
  bool IsMenuScene() const override { return false; }

  // The modal wait loop: the play stands still, the frame is drawn, until the
  // request ends.
  void RunWait(const WaitRequest& request);
  // Only a play frame can stop for a wait: not the set-up of a stage (its
  // stage-start flows), nor a wait that runs already.
  bool TakesWaits() const;

  const cPlay* Play() const { return play_.get(); }
  // The banner of the start state shown this frame (-1: none); the results
  // of a cleared stage: whether the window shows, and per category the value
  // and the ranking place it reached.
  void Describe(Values& out) const override;
  int Counter() const { return counter_; }

 private:
  // The services the play asks of the scene.
  class Services : public PlayServices {
   public:
    explicit Services(cStageScene& scene) : scene_(scene) {}
    void PlaySound(int number) override;
    void StartBgm(int number, int param) override;
    int PlayingBgm() const override;
    void WaitModal(const WaitRequest& request) override { scene_.RunWait(request); }
    bool TakesWaits() const override { return scene_.TakesWaits(); }
    void ShowBox(const std::string& text) override;
    void CloseProgram() override;
    TextExtent MeasureText(const std::string& text) const override;
    bool LoadPicture(int number, int& w, int& h) override;

   private:
    cStageScene& scene_;
  };

  void SetStage(bool loadStage, bool restartMusic);

  int FadeInState();
  int StartState();
  int PlayState();
  int PauseState();
  int ClearState();
  int ContinueState();
  int GameOverState();
  int FadeOutState();

  // The space key newly down opens the pause menu over the current state (and
  // draws this frame with it).
  bool OpenPauseOnSpace();
  // One frame of the open menu: its input, the frame and the menu drawn; the
  // entry chosen or -1.
  int MenuFrame();
  // Pad 0 for this frame: buttons held into the stage or out of a menu stay
  // off until all are released.
  const PADSTATE& FramePad();
  // The newly pressed buttons of this frame's pad.
  const PADSTATE& TrackPad(PADSTATE& pad);
  // Pad 0 of a play frame, added to its history: in playback the replay's
  // next frame (null when the replay has ended), otherwise the player's,
  // which is recorded.
  const PADSTATE* PlayPad();
  // F1 and F2 while recording: the current or previous attempt is saved (true:
  // the frame ends here); an empty one is refused with a sound.
  bool SaveKeys();
  // The save dialog over the frame last drawn, run in frames of its own until
  // it closes: the game path chosen, or empty when it was cancelled (or the
  // game ends meanwhile).
  std::string AskReplayName();
  // The open save dialog in the state dump: its list row and whether it asks
  // to replace a file.
  void DescribeSaveDialog(Values& out) const;
  // The frame under a dialog that runs in frames of its own, as the state
  // last drew it.
  void DrawUnderDialog();
  // Playback starts over from its beginning: the replay is read again.
  void RestartPlayback();
  bool NewlyPressed(int button) const;
  void AfterHeroDeath();
  void EndScene(int next);
  // The stage-clear state ends: carried values, the map position, then the
  // next stage file or the scene the kind of play goes to.
  void LeaveClear();
  // The existing stage file the clear names (empty: none, or replay playback).
  std::string ClearLeadsTo() const;
  void LeaveForMap();
  // Finds the ranking places a cleared stage reaches, when rankings apply.
  void FindClearRankings();
  // F3 in the manual registration modes: the places reached are registered
  // under the option's name (mode 1) or the name entered (mode 0). True when
  // the frame ends here.
  bool ManualRankingKey();
  // Button 0 ends the clear in an automatic registration mode with places
  // reached: they are registered under the option's name (mode 3) and the
  // clear left, or the name entry opens (mode 2). False in the other modes.
  bool AutomaticRanking();
  // The name entry, filled with the run's player name.
  void OpenNameEntry();
  // One frame of the open name entry over the frozen clear; false when none
  // is open. OK keeps the name as the run's player name and registers the
  // places under it; in the automatic mode the places are registered however
  // the entry closed, and the clear is left.
  bool NameEntryFrame();
  // The manual registration is offered: places were reached, the mode is
  // manual and the clear is not the short one.
  bool ManualRankingOffered() const;
  void DrawFrame(bool advance);
  // The frame of the clear state: the play, the clear banner and the results
  // window.
  void DrawClear(bool advance);
  // The results window shows once the clear counter is done, when rankings
  // apply and the clear is not the short one.
  bool ResultsShown() const;

  StageSceneHooks hooks_;
  Services services_;
  std::unique_ptr<cPlay> play_;
  BackgroundLayers backgrounds_;
  EffectPictures effects_;
  SwordPictures swords_;
  ShownPictureSheets pictures_;
  ScreenEffectView screenEffect_;
  bool waiting_ = false;  // a modal wait runs: its frames are frozen
  bool settingUp_ = false;  // the play's SetStage runs
  bool refused_ = false;    // the last set-up failed: nothing is drawn or run
  StageMenu menu_;
  int counter_ = 0;
  int banner_ = -1;
  // The ranking places the cleared stage reaches.
  RankingReach reach_;
  // The stage file a clear leads to straight away (empty: none).
  std::string nextStage_;
  int savedState_ = kStagePlay;
  int savedSubState_ = 0;
  bool spaceDown_ = false, spacePressed_ = false;
  bool saveKeyHeld_ = false;
  bool rankingKeyDown_ = false;
  DialogHost dialog_;
  int refusedWait_ = 0;
  std::uint16_t buttons_ = 0, previousButtons_ = 0;
};
