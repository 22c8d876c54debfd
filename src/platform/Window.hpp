#pragma once
// The main window: an SDL window that shows the finished 640x480 frame scaled
// to its size with the 4:3 picture kept, and an event pump that turns SDL events
// into window messages for the main window target and into the key table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Window {
 public:
  // Opens SDL's video and a hidden window of client size 640x480 with the
  // class name "Tarvik". Null with a reason when there is no display.
  static std::unique_ptr<Window> Create(std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(const std::string& utf8);
  void SetResizable(bool resizable);
  void SetFullscreen(bool fullscreen);
  // The frame shown at whole multiples of 640x480 with sharp pixels (the
  // window sized to `scale` times it, reduced to the largest factor that fits
  // the desktop), or stretched smoothly to the largest 4:3 picture that fits.
  // Returns the factor the window got.
  int SetScaling(int scale, bool smooth);
  void SetVSync(bool on);
  void Show(bool maximized);
  void Center();
  void Place(const WindowRect& rect, bool withSize);
  WindowRect Rect() const;
  bool IsMinimized() const;
  bool IsMaximized() const;
  // Depth and refresh rate of the desktop, as a Windows program would see them
  // (a 24-bit X visual counts as 32 bits per pixel).
  int DesktopBitsPerPixel() const;
  // The desktop's size in pixels (640x480 when it cannot be asked).
  WindowRect DesktopSize() const;
  int RefreshRate() const;

  // Main thread: turns waiting SDL events into messages (a key message of a
  // held key repeating carries kKeyRepeatBit).
  void PumpEvents();
  // Main thread: shows the newest submitted frame, if one came since the last.
  void ShowFrame();

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Any thread: hands a finished frame (0x00RRGGBB pixels) to the window. Without
// a window nothing is kept.
void SubmitFrame(const std::uint32_t* pixels, int width, int height, int pitchPixels);

}  // namespace platform
