/*
 * Keeps one process-wide set of game thread objects and closes the main window in stages: a
 * running pause sequence must end before the music, threads and window are ended.
 */
#include "shell/AppThreads.hpp"

#include "platform/Clock.hpp"
#include "core/Log.hpp"

AppThreads& Threads() {
  static AppThreads threads;
  return threads;
}

bool StartThread(platform::cThread& thread, platform::cThread::Routine routine) {
  if (!thread.Start(std::move(routine))) return false;
  while (!thread.PostThreadMessage(platform::WM_APP) && thread.Running()) platform::SleepMs(1);
  return true;
}

bool HandleClose(AppThreads& t, const CloseActions& a) {
  if (a.saveWindowPlacement) a.saveWindowPlacement();
  if (t.thPause.Running()) {
    LogEC("WM_CLOSE thPause.m_hThread");
    if (a.requestStageQuit) a.requestStageQuit();
    t.thPause.PostThreadMessage(platform::WM_QUIT);
    return false;
  }
  LogEC("WM_CLOSE 成功！");
  if (a.stopMusic) a.stopMusic();
  EndThreads(t);
  if (a.destroyWindow) a.destroyWindow();
  return true;
}

void EndThreads(AppThreads& t) {
  t.thLoad.Exit();
  t.thPause.Exit();
  t.thResult.Exit();
  LogEC("thPause.Exit()");
  t.thGame.Exit();
  LogEC("thGame.Exit()");
}
