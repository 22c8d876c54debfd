// Message boxes over the display.
#include "platform/MessageBox.hpp"
#include "render/Display.hpp"
#include "core/Log.hpp"

bool DDSetDialogMode(bool bOn) {
  DisplayState& d = Display();
  if (!d.bInit || d.bWindowed) return true;
  // The window shows its last frame while the box is up; a Direct3D scene
  // must not stay open across it.
  if (bOn && d.lpDTCon) DDEndScene();
  d.bDialogMode = bOn;
  return true;
}

int DDMesBox(const std::string& text, const std::string& caption, int nStyle) {
  if (!DDSetDialogMode(true)) {
    LogReport("DDMesBox 失敗! %s, %s", text.c_str(), caption.c_str());
    return 0;
  }
  bool yesNo = (nStyle & 0xF) == MB_YESNO;
  platform::ShowMessageBox(caption, text, yesNo ? platform::BoxButtons::YesNo : platform::BoxButtons::Ok,
                           yesNo ? platform::BoxAnswer::Yes : platform::BoxAnswer::Ok);
  DDSetDialogMode(false);
  return 1;
}

void DDRouteErrorBoxes(bool bOn) {
  SetErrorBoxRoute(bOn ? +[](const std::string& caption, const std::string& text) { DDMesBox(text, caption, MB_OK); }
                       : nullptr);
}
