/*
 * Shows a box on the window's thread. ShowMessageBox logs the box, passes it to the main window's
 * owner thread when called elsewhere, and there picks an installed handler first, the default
 * answer when headless, and an SDL box otherwise. The handler is kept under a mutex and copied
 * before use.
 */
#include "platform/MessageBox.hpp"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "platform/Host.hpp"
#include "platform/MessageQueue.hpp"

namespace platform {

namespace {
std::mutex gBoxMutex;
BoxHandler gHandler;

// Button ids 0, 1 and 2 stand for OK, Yes and No; Escape picks OK or No.
BoxAnswer ShowSdlBox(const std::string& caption, const std::string& text, BoxButtons buttons,
                     BoxAnswer defaultAnswer) {
  SDL_MessageBoxButtonData data[2];
  int count = 0;
  if (buttons == BoxButtons::Ok) {
    data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  } else {
    Uint32 yesFlags = defaultAnswer == BoxAnswer::Yes ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    Uint32 noFlags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT |
                     (defaultAnswer == BoxAnswer::No ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0);
    data[count++] = {yesFlags, 1, "はい (Yes)"};
    data[count++] = {noFlags, 2, "いいえ (No)"};
  }
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = count;
  box.buttons = data;
  int hit = -1;
  // A box that cannot be shown, or is closed without a button, leaves hit negative and gives
  // defaultAnswer.
  if (SDL_ShowMessageBox(&box, &hit) != 0 || hit < 0) return defaultAnswer;
  if (hit == 1) return BoxAnswer::Yes;
  if (hit == 2) return BoxAnswer::No;
  return BoxAnswer::Ok;
}
}  // namespace

void SetMessageBoxHandler(BoxHandler handler) {
  std::lock_guard lock(gBoxMutex);
  gHandler = std::move(handler);
}

namespace {
BoxAnswer ShowOnThisThread(const std::string& caption, const std::string& text, BoxButtons buttons,
                           BoxAnswer defaultAnswer) {
  // The handler is copied under the lock and called outside it, so a running handler may replace
  // the handler without a deadlock.
  BoxHandler handler;
  {
    std::lock_guard lock(gBoxMutex);
    handler = gHandler;
  }
  // An installed handler wins even when the run is headless.
  if (handler) return handler(caption, text, buttons, defaultAnswer);
  if (IsHeadless()) return defaultAnswer;
  return ShowSdlBox(caption, text, buttons, defaultAnswer);
}
}  // namespace

BoxAnswer ShowMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons,
                         BoxAnswer defaultAnswer) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  // Boxes belong to the thread of the window: a box raised on a worker (the
  // stage loader, the game thread) is shown by the main thread while the
  // worker waits for the answer.
  auto& window = MainWindowTarget::Get();
  if (!window.IsOwnerThread()) {
    auto answer = window.RunOnOwner(
        [&] { return static_cast<LRESULT>(ShowOnThisThread(caption, text, buttons, defaultAnswer)); });
    // No answer means no thread serves the window, so the box is shown on this thread instead.
    if (answer) return static_cast<BoxAnswer>(*answer);
  }
  return ShowOnThisThread(caption, text, buttons, defaultAnswer);
}

}  // namespace platform
