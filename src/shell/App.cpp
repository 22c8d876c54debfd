#include "shell/App.hpp"


#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "audio/AudioOut.hpp"
#include "audio/Bgm.hpp"
#include "audio/MusicRequest.hpp"
#include "audio/Sound.hpp"
#include "data/Database.hpp"
#include "data/GamePath.hpp"
#include "data/PlayerFiles.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "data/WorldMap.hpp"
#include "flow/FlowReadContext.hpp"
#include "input/FrameInput.hpp"
#include "input/KeyConfig.hpp"
#include "platform/Files.hpp"
#include "platform/Host.hpp"
#include "platform/InstanceLock.hpp"
#include "platform/Joystick.hpp"
#include "platform/Keys.hpp"
#include "platform/MidiSynth.hpp"
#include "platform/MessageBox.hpp"
#include "platform/MessageQueue.hpp"
#include "platform/Window.hpp"
#include "render/Display.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "scenes/PlayStart.hpp"
#include "scenes/ReplayStart.hpp"
#include "shell/AppThreads.hpp"
#include "shell/Comforts.hpp"
#include "shell/InstalledGame.hpp"
#include "shell/PlayerSettings.hpp"
#include "shell/EffectsPictureScene.hpp"
#include "shell/GameScenes.hpp"
#include "shell/FrameLoop.hpp"
#include "shell/StateDump.hpp"
#include "shell/VideoExport.hpp"
#include "core/Checked.hpp"
#include "shell/DisplayStart.hpp"
#include "shell/Launcher.hpp"
#include "data/GameSettings.hpp"
#include "core/Log.hpp"
#include "core/Report.hpp"
#include "data/SystemIni.hpp"
#include "core/Text.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/CommonPalette.hpp"
#include "stage/ReplaySession.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/StageLoad.hpp"

#ifndef TARVIK_ERROR_CHANNEL_ON
#define TARVIK_ERROR_CHANNEL_ON 0
#endif

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

namespace {
std::unique_ptr<platform::Window> gWindow;
std::unique_ptr<platform::InstanceLock> gLock;
volatile std::sig_atomic_t gSignalled = 0;

void OnSignal(int) { gSignalled = 1; }

// SIGTERM and SIGINT close the window as the close box does.
void CloseOnSignal() {
  if (!gSignalled) return;
  gSignalled = 0;
  SetExitReason("signal");
  platform::MainWindowTarget::Get().Post(platform::WM_CLOSE);
}

constexpr int kCloseGraceMs = 5000;
constexpr int kKillWaitMs = 1000;

// The single-instance rule. False when this start must end.
bool AcquireSingleInstance() {
  gLock = std::make_unique<platform::InstanceLock>(platform::InstanceLock::PathForGameDir("."));
  auto result = gLock->TryAcquire();
  if (result == platform::InstanceLock::Result::Acquired) return true;
  if (result == platform::InstanceLock::Result::Error) {
    LogReport("instance lock unavailable: %s", platform::InstanceLock::PathForGameDir(".").c_str());
    return true;
  }
  auto answer = platform::ShowMessageBox(
      "二重起動", "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?",
      platform::BoxButtons::YesNo, platform::BoxAnswer::No);
  if (answer != platform::BoxAnswer::Yes) return false;
  // The running copy gets time to close in order and save before it is killed.
  if (!gLock->EndHolder(kCloseGraceMs, kKillWaitMs)) {
    platform::ShowMessageBox("二重起動", "プログラムの終了に失敗しました。", platform::BoxButtons::Ok,
                             platform::BoxAnswer::Ok);
    return false;
  }
  return true;
}

void DestroyWindow();

void SaveWindowPlacement() {
  if (!gWindow || !Run().windowed || FullScreenOn() || !Run().gameStarted || gWindow->IsMinimized()) return;
  platform::WindowRect r = gWindow->Rect();
  WindowData data;
  data.nLeft = r.x;
  data.nTop = r.y;
  data.nWidth = r.w;
  data.nHeight = r.h;
  data.bMaximized = gWindow->IsMaximized() ? 1 : 0;
  SaveRecordFile(data, paths::kWindow);
}

LRESULT WindowProc(std::uint32_t id, WPARAM w, LPARAM l) {
  RunState& run = Run();
  switch (id) {
    case platform::WM_CREATE:
      return 0;
    case platform::WM_DESTROY:
      LogEC("WM_DESTROY");
      platform::MainWindowTarget::Get().Close();
      platform::MainWindowTarget::Get().PostQuit(0);
      return 0;
    case platform::WM_CLOSE: {
      // A close sent by another thread is taken up by the message loop:
      // ending the threads here would wait for the thread that waits for
      // this answer.
      if (platform::MainWindowTarget::Get().ServingSentCall()) {
        platform::MainWindowTarget::Get().Post(platform::WM_CLOSE);
        return 0;
      }
      SetExitReason("close");
      CloseActions actions;
      actions.saveWindowPlacement = SaveWindowPlacement;
      actions.destroyWindow = DestroyWindow;
      actions.stopMusic = BGM_Stop;
      HandleClose(Threads(), actions);
      return 0;
    }
    case platform::WM_ACTIVATEAPP: {
      bool active = w != 0;
      if (active && !run.appActive && run.direct3D && !run.windowed)
        platform::MainWindowTarget::Get().Send(platform::UM_RESTORE);
      run.appActive = active;
      return 0;
    }
    case platform::UM_RESTORE:
      return DDRestoreSurface();
    case platform::WM_KEYUP:
      // A key message sent by --send-at moves the key table as a real key does.
      platform::SetKeyDown(static_cast<int>(w), false);
      return 0;
    case platform::WM_KEYDOWN:
      platform::SetKeyDown(static_cast<int>(w), true);
      HandleComfortKey(static_cast<int>(w), (l & platform::kKeyRepeatBit) != 0);
      if (static_cast<int>(w) == platform::VK_ESCAPE) {
        SetExitReason("escape");
        platform::MainWindowTarget::Get().Post(platform::WM_CLOSE);
      }
      return 0;
    case platform::UM_SAVEREPLAY: {
      // The attempt asked for is saved under the name the save dialog chose
      // (none: the proposed name); a save that cannot be written ends the
      // game.
      const std::string chosen = std::exchange(Replays().chosenName, std::string());
      if (!SaveReplayTake(w == 1 ? ReplayKey::kPrevious : ReplayKey::kCurrent, chosen)) {
        SetExitReason("error");
        platform::MainWindowTarget::Get().Post(platform::WM_CLOSE);
      }
      return 0;
    }
    case platform::UM_PLAYSOUND:
      if (!Sounds().Entries().empty()) DS_Play(At(Sounds().Entries(), static_cast<long long>(w)), false);
      return 0;
    case platform::UM_BGM:
      HandleMusicRequest(Bgm(), static_cast<int>(w), static_cast<long>(l), GameMusic());
      return 0;
    default:
      return 0;
  }
}

void DestroyWindow() {
  WindowProc(platform::WM_DESTROY, 0, 0);
  gWindow.reset();
}

// Hands a posted message to the window procedure. Nothing the procedure
// throws leaves the main thread: it is reported and the window is closed; an
// exception while closing (or a second one) ends the threads and then the
// loop. False when the loop must end.
bool DispatchGuarded(const platform::Message& msg) {
  static bool closingAfterFailure = false;
  try {
    platform::MainWindowTarget::Get().Dispatch(msg);
    return true;
  } catch (const std::exception& e) {
    LogReportEC("window message %u ended by an exception: %s", msg.id, e.what());
  } catch (...) {
    LogReportEC("window message %u ended by an exception", msg.id);
  }
  SetExitReason("error");
  if (msg.id == platform::WM_CLOSE || closingAfterFailure) {
    EndThreads(Threads());
    return false;
  }
  closingAfterFailure = true;
  platform::MainWindowTarget::Get().Post(platform::WM_CLOSE);
  return true;
}

// One round of the main window's messages while a stage loads at start; false
// on a quit message.
bool PumpWhileLoading() {
  auto& target = platform::MainWindowTarget::Get();
  if (gWindow) gWindow->PumpEvents();
  CloseOnSignal();
  target.ServeSent();
  platform::Message msg;
  while (target.Peek(msg)) {
    if (msg.id == platform::WM_QUIT || !DispatchGuarded(msg)) return false;
  }
  return true;
}

// A replay file named where a stage file may be: its playback starts the
// game; a replay that cannot be read ends the start.
bool StartReplayFile(const std::string& path) {
  if (!StartReplay(path)) return false;
  SceneManager& sm = Scenes();
  sm.curScene = kSceneStage;
  sm.prevScene = kSceneTitle;
  sm.stageEntry = 1;
  return true;
}

// The stage named by FreeStage (System.ini or the command line), newest
// numbered file first, or the replay it names. A name with no file is logged
// and the game starts normally; a stage or replay that fails to start ends
// the start.
bool StartFreeStage() {
  GameSettings& settings = Settings();
  const bool replay = IsReplayFileName(settings.FreeStage);
  std::optional<std::string> path =
      replay ? ResolveGamePath(settings.FreeStage) : ResolveStagePath(settings.FreeStage, true);
  if (!path) {
    const std::string named = replay ? settings.FreeStage : NumberedStageName(settings.FreeStage, 0);
    LogReportEC("「%s」の読み込みに失敗しました！", SjisToUtf8(named).c_str());
    settings.FreeStage.clear();
    return true;
  }
  if (replay) return StartReplayFile(settings.FreeStage);
  SceneManager& sm = Scenes();
  sm.freeStageStart = 1;
  StageLoader loader{&Threads().thLoad, PumpWhileLoading};
  if (!StartSingleStage(*path, false, &loader)) return false;
  sm.gameMode = 3;
  sm.playKind = 2;
  sm.curScene = kSceneStage;
  sm.prevScene = kSceneTitle;
  sm.stageEntry = 1;
  return true;
}

int MessageLoop() {
  auto& target = platform::MainWindowTarget::Get();
  platform::Message msg;
  for (;;) {
    if (gWindow) gWindow->PumpEvents();
    CloseOnSignal();
    target.ServeSent();
    bool got = target.Peek(msg);
    if (got) {
      if (msg.id == platform::WM_QUIT) return static_cast<int>(msg.wParam);
      if (!DispatchGuarded(msg)) return 0;
    }
    if (gWindow) gWindow->ShowFrame();
    // Sleep only when there was nothing to do; an inactive window sleeps
    // longer between looks at its events.
    if (!got) platform::SleepMs(Run().appActive ? 1 : 10);
  }
}
}  // namespace

bool AppInit(const CommandLine& cmd) {
  GameSettings& settings = Settings();
  RunState& run = Run();
  SceneManager& sm = Scenes();
  FrameLoop& frames = Frames();

  UseStageCharaForKeptHeroes();

  // Project folders: data from default on the first start, then the working folders.
  if (!CreateDefaultData()) {
    LogError("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
    return false;
  }
  CreateWorkingFolders();

  // Frame timer.
  frames.pacer.Reset();

  if (!LoadDatabase(Database())) {
    LogError("データベースの読み込みに失敗…");
    return false;
  }
  BuildDatabaseTables(Database(), Tables());
  // Flows read from now on check their list indices against this database.
  UseProjectLists(Database());

  SystemData& sys = System();
  if (LoadRecordFile(sys, paths::kSystem, FileKind::Database) != LoadResult::Loaded) {
    LogError("%s の読み込みに失敗…", paths::kSystem);
    return false;
  }
  SetProgressLimits(std::nullopt, sys.nChallengeStages);
  BuildMusicTables(Database(), sys, GameMusic());

  // System.ini, with the key list of the project.
  std::vector<IniKeyDef> keys = sys.IniKeys();
  SetIniDefaults(settings, keys);
  if (!ReadSystemIni("System.ini", settings, keys)) {
    LogError("System.ini の読み込みに失敗しました！");
    SetIniDefaults(settings, keys);
  }

  // The launcher asks for the drawing path (Direct3D=2 or more), unless the
  // stored choice says not to ask again. It is shown on the stored path (the
  // other one when the display mode allows only that) and the display starts
  // again when the player chooses the other path.
  BootData boot;
  bool launcher = false;
  if (settings.Direct3D >= 2) {
    LoadPlayerFile(boot, paths::kBoot);
    settings.Direct3D = boot.nDrawPath == 1 ? 1 : 0;
    launcher = boot.bNoLauncher == 0;
    if (launcher && cmd.headless && !cmd.showLauncher) {
      // Nothing could answer it: the stored choice, as a box takes its default.
      LogReport("launcher: not shown in a headless run; the stored drawing path is taken");
      launcher = false;
    }
  }

  // A stage named on the command line (inside the game folder: as the game names it).
  if (!cmd.stage.empty()) settings.FreeStage = RelativeGamePath(cmd.stage);

  // The player's own choice of full screen or window wins over the game's.
  const PlayerSettings& player = PlayerSettingsInUse();
  if (player.fullScreen == FullScreenChoice::Yes) settings.WindowMode = 0;
  if (player.fullScreen == FullScreenChoice::No && settings.WindowMode == 0) settings.WindowMode = 1;

  sm.frameRate = 60;
  sm.speedFactor[0] = sm.speedFactor[1] = 1.0;
  sm.fadeSteps = 10;
  ResetPads();

  const int storedPath = settings.Direct3D;
  if (launcher && !DisplayModeFor(storedPath, gWindow.get()).ok && DisplayModeFor(1 - storedPath, gWindow.get()).ok)
    settings.Direct3D = 1 - storedPath;
  const int shownPath = settings.Direct3D;
  if (!StartDisplay(gWindow.get())) return false;
  if (launcher) {
    // The launcher answers to the player's keys.
    KeyConfig() = LoadKeyConfig();
    auto pump = [] {
      if (!PumpWhileLoading()) return false;
      if (gWindow) gWindow->ShowFrame();
      return true;
    };
    if (!RunLauncher(boot, pump)) return false;
    if (boot.nDrawPath != shownPath) {
      LogReport("launcher: %s chosen; the display starts again", boot.nDrawPath == 1 ? "Direct3D" : "DirectDraw");
      StopDisplay();
      settings.Direct3D = boot.nDrawPath;
      if (!StartDisplay(gWindow.get())) return false;
    }
  }

  // The pads start afresh with the player's key assignment; then the player
  // options (a missing or damaged file keeps the defaults).
  ResetPads();
  KeyConfig() = LoadKeyConfig();
  UseComfortKeys(player, KeyConfig());
  LoadPlayerFile(Options(), paths::kOption);

  // The colour set of the options.
  if (run.bpp == 8 && !run.direct3D && !DDSetColorSet(Options().nColorSet)) return false;
  // Music, then the sound tables and the sound system.
  if (Options().bMusic) BGM_Init(1, DefaultMusicSlots(false), DefaultMusicSlots(true), 5);
  std::vector<std::string> projectSounds;
  for (const SoundEntry& e : Database().sounds) projectSounds.push_back(e.file);
  BuildSoundTables(sys.systemSounds, projectSounds, Sounds().Descs(), Sounds().Entries());
  Audio().SetFile(cmd.audioOut);
  if (!DS_Init(22050, 8, 1)) {
    LogEC("DS_Init失敗！");
    return false;
  }
  LogEC("DSCreate");
  DS_LoadAll(Sounds().Entries(), Sounds().Descs(), MasterVolume(Options().nVolume));

  if (!LoadWorldMap(sys.nChallengeStages)) {
    LogError("%s のロードに失敗！", paths::kWorldMap);
    return false;
  }
  // The common palette of block, character and item templates. Flows meant for
  // test plays stay only when the project keeps them.
  FlowReading().keepTestPlayOnly = System().bKeepTestPlayFlows != 0;
  if (!LoadCommonPalette(CommonPalette(), kCommonPalettePath, FlowReading())) {
    LogError("%s のロードに失敗！", SjisToUtf8(kCommonPalettePath).c_str());
    return false;
  }
  LogEC("4");

  if (!settings.FreeStage.empty() && !StartFreeStage()) return false;
  return true;
}

void AppTerm() {
  if (Display().bInit) {
    LogReport("Font10 : %d", SmallFont().FullCacheCount());
    LogReport("Font16 : %d", MenuFont().FullCacheCount());
  }
  DS_End();
  BGM_End();
  Audio().Close();
  Scenes().DeleteAll();
  StopDisplay();
  platform::QuitJoysticks();
  gWindow.reset();
}

int TarvikMain(const CommandLine& cmd) {
  platform::SetHeadless(cmd.headless);
  std::string gameDir = cmd.gameDir;
  // Started outside any game folder (from the desktop menu, say): the
  // installed default game.
  if (!cmd.gameDirGiven && cmd.stage.empty() && !IsGameFolder(gameDir)) {
    std::error_code ec;
    std::string why;
    std::string installed = PrepareInstalledGame(std::filesystem::read_symlink("/proc/self/exe", ec).string(), why);
    if (installed.empty()) {
      std::fprintf(stderr, "tarvik: %s; name a game folder (tarvik --help)\n", why.c_str());
      return 2;
    }
    if (!why.empty()) std::fprintf(stderr, "tarvik: %s\n", why.c_str());
    gameDir = installed;
  }
  std::string chdirError;
  if (!platform::ChangeDir(gameDir, chdirError)) {
    std::fprintf(stderr, "tarvik: cannot open the game folder '%s'\n", gameDir.c_str());
    return 2;
  }
  if (!cmd.inputScript.empty()) {
    std::string error;
    if (!UseInputScript(cmd.inputScript, error)) {
      std::fprintf(stderr, "tarvik: %s\n", error.c_str());
      return 2;
    }
  }
  for (const std::string& script : cmd.stageInputs) {
    std::string error;
    if (!AddStageInputScript(script, error)) {
      std::fprintf(stderr, "tarvik: %s\n", error.c_str());
      return 2;
    }
  }
  if (!cmd.recordInput.empty()) StartInputRecording();
  InitErrorChannel("EC_Game.txt", TARVIK_ERROR_CHANNEL_ON);
  if (!InitReport("Report_Game.txt")) return 0;
  LogReport("App : ver %s", kAppVersionText);
  ReportSystemInfo();
  std::string settingsError;
  if (!LoadPlayerSettings(PlayerSettingsPath(), cmd.playerSettings, PlayerSettingsInUse(), settingsError)) {
    std::fprintf(stderr, "tarvik: %s\nRun 'tarvik --help' for the options.\n", settingsError.c_str());
    return 2;
  }
  platform::UseSoundFont(PlayerSettingsInUse().soundFont);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (!AcquireSingleInstance()) return 0;

  auto& target = platform::MainWindowTarget::Get();
  target.BindToCurrentThread();
  target.SetProcedure(WindowProc);
  // The helpers of every layer ask for the close through the window.
  SetCloseRequestHandler([] { platform::MainWindowTarget::Get().Post(platform::WM_CLOSE); });
  platform::cThread::SetFailureHandler([] {
    SetExitReason("error");
    RequestClose();
  });
  // While the main thread waits for a thread to end, it answers that thread's sends.
  platform::cThread::SetWaitHook([] { platform::MainWindowTarget::Get().ServeSent(); });
  platform::cThread::SetReporter([](const std::string& line, bool important) {
    if (important)
      LogReportEC("%s", line.c_str());
    else
      LogEC("%s", line.c_str());
  });

  Run().noWait = cmd.noWait;
  Frames().frameLimit = cmd.frames;
  Frames().screenshots = cmd.screenshots;
  Frames().stateDumps = cmd.frameDumps;
  Frames().timedMessages = cmd.sendAt;
  if (!BeginVideoExport(cmd, PlayerSettingsInUse().scale)) return 2;

  if (!cmd.headless) {
    std::string reason;
    gWindow = platform::Window::Create(reason);
    if (!gWindow) {
      LogReport("window: %s", reason.c_str());
      ErrorBox("ウインドウが生成出来ません！");
      return 0;
    }
    const PlayerSettings& player = PlayerSettingsInUse();
    int scale = gWindow->SetScaling(player.scale, player.smooth);
    if (scale != player.scale) LogReport("window: scale %d does not fit the desktop; scale %d", player.scale, scale);
    gWindow->Center();
    if (!platform::InitJoysticks()) LogReport("joysticks unavailable");
  }
  WindowProc(platform::WM_CREATE, 0, 0);

  int code = 0;
  if (AppInit(cmd)) {
    Run().gameStarted = true;
    // Without a scene factory every scene index shows the sample box.
    if (cmd.effectsPicture)
      UseEffectsPictureScenes();
    else if (!cmd.textSample)
      UseGameScenes(!cmd.headless || cmd.showSaveDialog);
    if (StartThread(Threads().thGame, GameLoop)) {
      code = MessageLoop();
    } else {
      SetExitReason("error");
    }
  } else {
    SetExitReason("init-failed");
  }
  ReportMissedScreenshots(Frames());
  if (!EndVideoExport()) code = 1;
  if (!cmd.dumpState.empty() && !WriteStateDump(cmd.dumpState, Frames().frameCounter, ExitReason()))
    std::fprintf(stderr, "tarvik: cannot write the state dump '%s'\n", cmd.dumpState.c_str());
  if (!cmd.recordInput.empty() && !WriteInputRecording(cmd.recordInput))
    std::fprintf(stderr, "tarvik: cannot write the input recording '%s'\n", cmd.recordInput.c_str());
  AppTerm();
  gLock.reset();
  return code;
}
