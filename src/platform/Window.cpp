/*
 * Shows the game's 640x480 frames in an SDL window and feeds SDL input back to the program. A game
 * thread calls SubmitFrame, which copies a frame into the shared gFrames buffer under its mutex.
 * The main thread's ShowFrame swaps that buffer out and draws it through a streaming texture,
 * which the renderer's logical size scales into the window. PumpEvents, also on the main thread,
 * turns SDL events into messages posted to MainWindowTarget, into the key table and, while a
 * dialog wants text, into dialog events. Frames are kept only between a successful Create and the
 * window's destruction.
 */
#include "platform/Window.hpp"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/Keys.hpp"
#include "platform/MessageQueue.hpp"
#include "platform/TextInput.hpp"

namespace platform {

namespace {
// The logical picture size: SubmitFrame drops frames of any other size, and every pixel buffer
// here holds exactly kWidth * kHeight words.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The newest finished frame, handed from the game thread to the main thread.
struct FrameExchange {
  // Guards pixels and fresh; enabled is atomic so SubmitFrame can test it before taking the lock.
  std::mutex mutex;
  std::vector<std::uint32_t> pixels;
  // Set by SubmitFrame and cleared by ShowFrame; a frame submitted before the previous one was
  // shown simply replaces it.
  bool fresh = false;
  // True only between a successful Window::Create and ~Window.
  std::atomic<bool> enabled{false};
};
FrameExchange gFrames;

// The editing keys an open dialog takes, by SDL scancode.
DialogKey DialogKeyOf(SDL_Scancode code) {
  // Both Return keys map to kReturn; every other unlisted scancode gives kNone, which PumpEvents
  // treats as a key for the game.
  switch (code) {
    case SDL_SCANCODE_BACKSPACE: return DialogKey::kBackspace;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return DialogKey::kReturn;
    case SDL_SCANCODE_ESCAPE: return DialogKey::kEscape;
    case SDL_SCANCODE_LEFT: return DialogKey::kLeft;
    case SDL_SCANCODE_RIGHT: return DialogKey::kRight;
    case SDL_SCANCODE_UP: return DialogKey::kUp;
    case SDL_SCANCODE_DOWN: return DialogKey::kDown;
    case SDL_SCANCODE_TAB: return DialogKey::kTab;
    case SDL_SCANCODE_DELETE: return DialogKey::kDelete;
    default: return DialogKey::kNone;
  }
}

// Text input follows the dialogs: on while one is open, off otherwise; the
// composition in progress is kept so that its keys stay away from the game.
struct TextInputState {
  bool on = false;
  // True while the input method has a non-empty composition; PumpEvents then drops key-downs so
  // they neither edit the dialog nor reach the game.
  bool composing = false;
};
TextInputState gText;

// Called at the start of each PumpEvents, so SDL's text input state changes only between event
// batches; a switch in either direction forgets any composition.
void FollowDialogs() {
  const bool wanted = DialogInputWanted();
  if (wanted == gText.on) return;
  gText.on = wanted;
  gText.composing = false;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> shown;
  bool vsync = false;
  bool smooth = false;

  // The pointer over a point of the 640 x 480 picture, wherever the picture
  // sits in the window and however it is scaled.
  void WarpPointer(ScreenPoint at) {
    if (!renderer) return;
    int x = 0, y = 0;
    // Converts picture coordinates to window coordinates, letterbox offset and scale included; in
    // a 1280x960 window, (100, 50) becomes (200, 100).
    SDL_RenderLogicalToWindow(renderer, static_cast<float>(at.x), static_cast<float>(at.y), &x, &y);
    SDL_WarpMouseInWindow(window, x, y);
  }

  void ApplyFilter() {
    if (!renderer || !texture) return;
    // Sharp mode keeps the picture at whole multiples of 640x480 with nearest sampling; smooth
    // mode lets it fill the largest 4:3 area with linear filtering.
    SDL_RenderSetIntegerScale(renderer, smooth ? SDL_FALSE : SDL_TRUE);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }

  void CreateRenderer() {
    // The texture belongs to the renderer, so it is destroyed first; both are rebuilt because the
    // vsync choice is passed here only as a creation flag.
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer = SDL_CreateRenderer(window, -1, flags);
    // The software fallback is created without the vsync flag.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    // The logical size maps every draw of 640x480 into the window with its aspect kept, and gives
    // WarpPointer its mapping.
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    // A new renderer and texture start with default scaling, so the current filter choice is
    // applied again.
    ApplyFilter();
  }
};

std::unique_ptr<Window> Window::Create(std::string& error) {
  // Set before the video subsystem starts, so the window and textures created below see them.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "Tarvik", 1);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window);
  w->impl_ = std::make_unique<Impl>();
  w->impl_->window = SDL_CreateWindow("", 100, 100, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->impl_->window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The minimum size is a quarter of the picture each way, 160x120.
  SDL_SetWindowMinimumSize(w->impl_->window, kWidth / 4, kHeight / 4);
  w->impl_->CreateRenderer();
  // Returning here destroys w, whose destructor frees the window and quits the video subsystem
  // again; gFrames.enabled is still false, so no frames are kept.
  if (!w->impl_->renderer || !w->impl_->texture) {
    error = SDL_GetError();
    return nullptr;
  }
  // Until the first frame arrives the shown buffer is all black; afterwards it is swapped back and
  // forth with gFrames.pixels.
  w->impl_->shown.assign(kWidth * kHeight, 0);
  gFrames.enabled = true;
  // Text input is on only while a dialog asks for it.
  SDL_StopTextInput();
  // Matches the stopped SDL state, so FollowDialogs starts text input when the first dialog opens.
  gText = {};
  return w;
}

Window::~Window() {
  // Cleared first so that SubmitFrame on another thread stops storing frames.
  gFrames.enabled = false;
  if (!impl_) return;
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetTitle(const std::string& utf8) { SDL_SetWindowTitle(impl_->window, utf8.c_str()); }

void Window::SetResizable(bool resizable) {
  SDL_SetWindowResizable(impl_->window, resizable ? SDL_TRUE : SDL_FALSE);
}

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int Window::SetScaling(int scale, bool smooth) {
  impl_->smooth = smooth;
  impl_->ApplyFilter();
  SDL_Rect usable{0, 0, kWidth, kHeight};
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  // Falls back to display 0 when the window's display is unknown, and to the picture's own size
  // when the bounds cannot be read, which forces scale 1.
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) usable = {0, 0, kWidth, kHeight};
  int top = 0, left = 0, bottom = 0, right = 0;
  // The loop below shrinks the factor until the window plus its borders fits: with 1920x1040
  // usable and a 30-pixel top border, scale 3 needs 1440 + 30 > 1040, so it drops to 2, where 960
  // + 30 fits.
  SDL_GetWindowBordersSize(impl_->window, &top, &left, &bottom, &right);
  while (scale > 1 && (kWidth * scale + left + right > usable.w || kHeight * scale + top + bottom > usable.h)) --scale;
  // A request of 0 or less becomes 1.
  if (scale < 1) scale = 1;
  SDL_SetWindowSize(impl_->window, kWidth * scale, kHeight * scale);
  return scale;
}

void Window::SetVSync(bool on) {
  if (impl_->vsync == on) return;
  impl_->vsync = on;
  impl_->CreateRenderer();
}

void Window::Show(bool maximized) {
  SDL_ShowWindow(impl_->window);
  if (maximized) SDL_MaximizeWindow(impl_->window);
  SDL_RaiseWindow(impl_->window);
}

void Window::Center() {
  SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::Place(const WindowRect& rect, bool withSize) {
  SDL_SetWindowPosition(impl_->window, rect.x, rect.y);
  // The size is applied only when asked for and positive, so a zero rect moves the window without
  // resizing it.
  if (withSize && rect.w > 0 && rect.h > 0) SDL_SetWindowSize(impl_->window, rect.w, rect.h);
}

WindowRect Window::Rect() const {
  WindowRect r;
  SDL_GetWindowPosition(impl_->window, &r.x, &r.y);
  SDL_GetWindowSize(impl_->window, &r.w, &r.h);
  return r;
}

bool Window::IsMinimized() const { return SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED; }
bool Window::IsMaximized() const { return SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MAXIMIZED; }

int Window::DesktopBitsPerPixel() const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  int bits = SDL_BITSPERPIXEL(mode.format);
  // 15- and 16-bit modes report 16, 8-bit reports 8, and any other depth, 24 included, reports 32.
  return bits == 16 || bits == 15 ? 16 : bits == 8 ? 8 : 32;
}

WindowRect Window::DesktopSize() const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return {0, 0, 640, 480};
  return {0, 0, mode.w, mode.h};
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void Window::PumpEvents() {
  auto& target = MainWindowTarget::Get();
  FollowDialogs();
  // If TakePointerMove gives a point, the pointer is warped there before events are read.
  if (auto at = TakePointerMove()) impl_->WarpPointer(*at);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        target.Post(WM_CLOSE);
        break;
      case SDL_TEXTINPUT:
        gText.composing = false;
        if (gText.on) PushDialogEvent({DialogEvent::Kind::kText, e.text.text});
        break;
      case SDL_TEXTEDITING:
        // An empty editing string ends the composition without committing text.
        gText.composing = e.edit.text[0] != 0;
        if (gText.on) PushDialogEvent({DialogEvent::Kind::kCompose, e.edit.text});
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Only left clicks reach a dialog, in window coordinates; clicks never go to the game.
        if (gText.on && e.button.button == SDL_BUTTON_LEFT) {
          DialogEvent click;
          click.kind = DialogEvent::Kind::kClick;
          click.x = e.button.x;
          click.y = e.button.y;
          PushDialogEvent(click);
        }
        break;
      case SDL_KEYDOWN: {
        // The keys of a composition belong to the input method.
        if (gText.on && gText.composing) break;
        // Dialog keys exist only while text input is on; otherwise every key goes on to the key
        // table.
        const DialogKey key = gText.on ? DialogKeyOf(e.key.keysym.scancode) : DialogKey::kNone;
        if (key != DialogKey::kNone) {
          DialogEvent press;
          press.kind = DialogEvent::Kind::kKey;
          press.key = key;
          PushDialogEvent(press);
          // Escape closes the dialog, not the game.
          if (key == DialogKey::kEscape) break;
        }
        // Keys that type text, and the cursor keys, go to the dialog only,
        // not to the pad (a cursor key moves the dialog's choice once).
        const SDL_Keycode sym = e.key.keysym.sym;
        // Return, Backspace, Tab and Delete fall outside this range, so they reach both the dialog
        // and the game.
        if (gText.on && sym >= 0x20 && sym < 0x7F) break;
        if (key == DialogKey::kLeft || key == DialogKey::kRight || key == DialogKey::kUp || key == DialogKey::kDown)
          break;
        // Scancodes without a virtual key are dropped; a held key repeating is posted again with
        // kKeyRepeatBit.
        int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
        if (vk) {
          SetKeyDown(vk, true);
          target.Post(WM_KEYDOWN, MessageKey(vk), e.key.repeat ? kKeyRepeatBit : 0);
        }
        break;
      }
      case SDL_KEYUP: {
        // Key-ups are not filtered by dialogs, so a key pressed before a dialog opened is still
        // released.
        int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
        if (vk) SetKeyDown(vk, false);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: target.Post(WM_CLOSE); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: target.Post(WM_ACTIVATEAPP, 1); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key-ups after focus loss go to another window, so every held key is released here.
            ReleaseAllKeys();
            target.Post(WM_ACTIVATEAPP, 0);
            break;
          case SDL_WINDOWEVENT_MOVED: target.Post(WM_MOVE); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: target.Post(WM_SIZE); break;
          case SDL_WINDOWEVENT_EXPOSED: target.Post(WM_PAINT); break;
          default: break;
        }
        break;
      default:
        break;
    }
  }
}

void Window::ShowFrame() {
  {
    std::lock_guard lock(gFrames.mutex);
    if (!gFrames.fresh) return;
    // Swapping hands the old shown buffer back for SubmitFrame to overwrite, so the lock is held
    // only for the swap and not while drawing.
    impl_->shown.swap(gFrames.pixels);
    gFrames.fresh = false;
  }
  // The pitch is 640 pixels of 4 bytes; the RGB888 texture takes the 0x00RRGGBB words unchanged.
  SDL_UpdateTexture(impl_->texture, nullptr, impl_->shown.data(), kWidth * 4);
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  // Clearing to black fills the letterbox bars around the scaled picture.
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
}

void SubmitFrame(const std::uint32_t* pixels, int width, int height, int pitchPixels) {
  // enabled is read without the lock; a frame of any size but 640x480 is dropped.
  if (!gFrames.enabled || width != kWidth || height != kHeight) return;
  std::lock_guard lock(gFrames.mutex);
  gFrames.pixels.resize(kWidth * kHeight);
  // pitchPixels is the source row stride in pixels: with a stride of 1024, row y is read from
  // pixels + y * 1024.
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(&gFrames.pixels[y * kWidth], pixels + y * pitchPixels, kWidth * 4);
  gFrames.fresh = true;
}

}  // namespace platform
