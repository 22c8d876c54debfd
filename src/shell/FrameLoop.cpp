#include "shell/FrameLoop.hpp"

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "audio/AudioOut.hpp"
#include "input/FrameInput.hpp"
#include "platform/MessageQueue.hpp"
#include "platform/Png.hpp"
#include "platform/Thread.hpp"
#include "render/Display.hpp"
#include "render/FontSet.hpp"
#include "data/GameSettings.hpp"
#include "core/Log.hpp"
#include "core/PlayerNotice.hpp"
#include "shell/Comforts.hpp"
#include "shell/StateDump.hpp"
#include "shell/VideoExport.hpp"
#include "shell/scene/SceneManager.hpp"

namespace {
std::mutex gReasonMutex;
std::string gExitReason;

void PostClose() { platform::MainWindowTarget::Get().Post(platform::WM_CLOSE); }

// Writes the frame just presented where a --screenshot asked for it.
void TakeScreenshots(const FrameLoop& loop) {
  for (const FrameFileRequest& shot : loop.screenshots) {
    if (shot.frame != loop.frameCounter) continue;
    std::string error;
    const DWORD* frame = DDPresentedFrame();
    if (!frame) error = "no frame was presented";
    if (frame && platform::WritePng(shot.path, frame, kScreenWidth, kScreenHeight, error)) continue;
    LogReport("screenshot %s: %s", shot.path.c_str(), error.c_str());
    std::fprintf(stderr, "tarvik: screenshot %s: %s\n", shot.path.c_str(), error.c_str());
  }
}

// Writes the state dumps asked for at the end of this frame.
void DumpState(const FrameLoop& loop) {
  for (const FrameFileRequest& dump : loop.stateDumps) {
    if (dump.frame != loop.frameCounter || WriteStateDump(dump.path, loop.frameCounter, ExitReason())) continue;
    LogReport("state dump %s: cannot write", dump.path.c_str());
    std::fprintf(stderr, "tarvik: cannot write the state dump '%s'\n", dump.path.c_str());
  }
}

// The frame-rate display: plain text in the small font, or a box in the
// menu font sized to the text, in the bottom right corner.
void DrawFrameRate(int nShowFps, int nFps, int nAverage) {
  char text[32];
  std::snprintf(text, sizeof text, "FPS%2d(%2d)", nFps, nAverage);
  DDSURFACEDATA* back = &Display().BackBuffer;
  if (nShowFps == 2) {
    SmallFont().DrawText(back, 549, 469, text);
  } else {
    MenuFont().DrawWindow(back, 495, 463, 0, 0, text, 0);
  }
}

void Present(FrameLoop& loop) {
  const RunState& run = Run();
  const int rate = Scenes().frameRate;
  if (!run.noWait) loop.pacer.BeforePresent(*loop.clock, loop.pacing, rate);
  bool ok = DDPresent() != 0;
  TakeScreenshots(loop);
  if (!ExportFrame(DDPresentedFrame())) {
    SetExitReason("export-done");
    PostClose();
  }
  TakeWantedScreenshot(DDPresentedFrame(), kScreenWidth, kScreenHeight);
  if (!run.noWait) loop.pacer.AfterPresent(*loop.clock, loop.pacing, rate);
  if (run.direct3D) {
    // The restore runs on the main thread while this thread waits for it, so
    // it never overlaps the drawing; at full screen too, since the window
    // here is not minimised on a lost device and activation may never come.
    if (!ok) platform::MainWindowTarget::Get().Send(platform::UM_RESTORE);
  }
  // Mixing into a file: one frame's worth of sound per presented frame.
  Audio().FrameDone();
}
}  // namespace

FrameLoop& Frames() {
  static FrameLoop loop;
  return loop;
}

void SetExitReason(const std::string& reason) {
  std::lock_guard lock(gReasonMutex);
  if (gExitReason.empty()) gExitReason = reason;
}

const std::string& ExitReason() { return gExitReason; }

int RunFrame(FrameLoop& loop) {
  const RunState& run = Run();
  SceneManager& sm = Scenes();
  loop.pacer.SetFastForward(FastForwardHeld());
  if (!run.noWait) loop.pacer.BeforeFrame(*loop.clock, loop.pacing, sm.frameRate);
  ++loop.frameCounter;
  loop.frameStart = loop.clock->NowMs();
  for (const auto& m : loop.timedMessages)
    if (m.frame == loop.frameCounter) platform::MainWindowTarget::Get().Send(m.id, m.wParam, m.lParam);
  if (!run.direct3D && !RestoreLostSurfaces()) return 0;
  // A stage scene made this frame: its script's frame 1 is this poll.
  if (sm.curScene == kSceneStage && !sm.Current()) StartStageInputScript();
  PollFramePad();
  try {
    sm.SwitchScene(sm.curScene);
  } catch (const char* text) {
    LogReportEC("%s", text);
    PostClose();
  } catch (const std::string& text) {
    LogReportEC("%s", text.c_str());
    PostClose();
  }
  if (cScene* scene = sm.Current()) scene->Frame();
  std::uint32_t now = loop.clock->NowMs();
  loop.stats.CountFrame(now);
  loop.lastDuration = now - loop.frameStart;
  if (Settings().ShowFps != 0) {
    loop.stats.AddDuration(static_cast<int>(loop.lastDuration));
    DrawFrameRate(Settings().ShowFps, loop.stats.Fps(), loop.stats.AverageMs());
  }
  // A notice about the player's own files shows over every scene.
  if (std::string notice = PlayerNoticeForFrame(); !notice.empty())
    MenuFont().DrawWindow(&Display().BackBuffer, 8, 8, 0, 0, notice, 0);
  Present(loop);
  DumpState(loop);
  return 1;
}

bool BeginWaitFrame(FrameLoop& loop) {
  if (loop.frameLimit != 0 && loop.frameCounter >= loop.frameLimit) return false;
  // Exit posts the quit message again until the thread ends; the frame loop
  // sees it once this frame is over.
  platform::Message msg;
  while (platform::PeekMessage(msg))
    if (msg.id == platform::WM_QUIT) return false;
  loop.pacer.SetFastForward(FastForwardHeld());
  if (!Run().noWait) loop.pacer.BeforeFrame(*loop.clock, loop.pacing, Scenes().frameRate);
  ++loop.frameCounter;
  PollFramePad();
  return true;
}

void PresentWaitFrame(FrameLoop& loop) {
  Present(loop);
  DumpState(loop);
}

void ReportMissedScreenshots(const FrameLoop& loop) {
  auto report = [&](const std::vector<FrameFileRequest>& files, const char* what, const char* missed) {
    for (const FrameFileRequest& f : files) {
      if (f.frame <= loop.frameCounter) continue;
      std::fprintf(stderr, "tarvik: %s %s %s: the game ended after frame %llu\n", what, f.path.c_str(), missed,
                   static_cast<unsigned long long>(loop.frameCounter));
    }
  };
  report(loop.screenshots, "screenshot", "not taken");
  report(loop.stateDumps, "state dump", "not written");
}

int GameLoop() {
  FrameLoop& loop = Frames();
  platform::Message msg;
  for (;;) {
    if (platform::PeekMessage(msg)) {
      if (msg.id == platform::WM_QUIT) {
        LogEC("GameLoop WM_QUIT!");
        return 1;
      }
      continue;
    }
    if (!Run().appActive) {
      platform::SleepMs(1);
      continue;
    }
    int result = 0;
    try {
      result = RunFrame(loop);
    } catch (const std::exception& e) {
      // An empty list was indexed: the line is in the report, the game closes.
      LogReportEC("%s", e.what());
      SetExitReason("error");
    }
    if (result == 0) {
      SetExitReason("error");
      PostClose();
      return 1;
    }
    if (loop.frameLimit != 0 && loop.frameCounter >= loop.frameLimit) {
      SetExitReason("frames");
      PostClose();
      return 1;
    }
  }
}
