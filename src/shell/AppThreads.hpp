#pragma once
// The four thread objects of the game and the orderly close of the main window.
#include <functional>

#include "platform/Thread.hpp"

struct AppThreads {
  platform::cThread thGame{"thGame"};
  platform::cThread thPause{"thPause"};
  platform::cThread thResult{"thResult"};
  platform::cThread thLoad{"thLoad"};
};

AppThreads& Threads();

// Starts a thread object on a routine and posts WM_APP to it until the post
// succeeds. False when the thread could not be created.
bool StartThread(platform::cThread& thread, platform::cThread::Routine routine);

// What closing the window does beyond ending the threads.
struct CloseActions {
  std::function<void()> saveWindowPlacement;  // windowed, started, not minimised
  std::function<void()> requestStageQuit;     // the stage scene's quit-requested flag
  std::function<void()> stopMusic;
  std::function<void()> destroyWindow;
};

// WM_CLOSE: save the window placement; if a pause sequence runs, ask it to end
// first and return (it posts WM_CLOSE again); otherwise stop the music, end
// thLoad, thPause, thResult and thGame in this order, and destroy the window.
// Returns true when the window was destroyed.
bool HandleClose(AppThreads& threads, const CloseActions& actions);
// Ends thLoad, thPause, thResult and thGame in this order.
void EndThreads(AppThreads& threads);
