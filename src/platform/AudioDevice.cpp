#include "platform/AudioDevice.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include <cstring>
#include <exception>

#include "platform/Host.hpp"

namespace platform {
namespace {
// The ALSA library prints its errors straight to the terminal: eight lines
// on a machine without a sound card, before the player's own notice. They are
// collected here instead and handed to the caller with the reason the device
// did not open.
std::mutex gAlsaMutex;
std::string gAlsaMessages;
constexpr std::size_t kAlsaMessagesMax = 4096;

void CollectAlsaError(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard lock(gAlsaMutex);
  if (gAlsaMessages.size() >= kAlsaMessagesMax) return;
  gAlsaMessages += gAlsaMessages.empty() ? "ALSA: " : "; ";
  gAlsaMessages += text;
}

std::string TakeAlsaMessages() {
  std::lock_guard lock(gAlsaMutex);
  return std::exchange(gAlsaMessages, {});
}

// SDL loads the ALSA library itself; loading it first (and keeping it) lets
// the error handler be set on the same library before SDL uses it.
void RouteAlsaErrors() {
  static const bool routed = [] {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return false;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    return setHandler && setHandler(&CollectAlsaError) == 0;
  }();
  (void)routed;
}

// SDL's reason, with what the ALSA library said meanwhile.
std::string OpenFailure() {
  std::string reason = SDL_GetError();
  std::string alsa = TakeAlsaMessages();
  if (!alsa.empty()) reason += " (" + alsa + ")";
  return reason;
}
}  // namespace

struct AudioDevice::Impl {
  SDL_AudioDeviceID id = 0;
  Fill fill;
  Failed failed;
  bool broken = false;

  // Nothing may leave the callback into SDL: a failed fill is told once and
  // the device plays silence from then on.
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Impl*>(user);
    if (!self->broken) {
      try {
        self->fill(reinterpret_cast<std::int16_t*>(stream), len / 4);
        return;
      } catch (const std::exception& e) {
        self->Fail(e.what());
      } catch (...) {
        self->Fail("unknown exception");
      }
    }
    std::memset(stream, 0, static_cast<size_t>(len));
  }

  void Fail(const char* what) {
    broken = true;
    if (failed) failed(what);
  }
};

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, Fill fill, Failed failed, std::string& error) {
  if (IsHeadless()) {
    error = "no sound device in a headless run";
    return nullptr;
  }
  RouteAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = OpenFailure();
    return nullptr;
  }
  std::unique_ptr<AudioDevice> dev(new AudioDevice);
  dev->impl_ = std::make_unique<Impl>();
  dev->impl_->fill = std::move(fill);
  dev->impl_->failed = std::move(failed);
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Impl::Callback;
  want.userdata = dev->impl_.get();
  // SDL converts to whatever the card wants, so the mixer always sees this format.
  dev->impl_->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev->impl_->id == 0) {
    error = OpenFailure();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  TakeAlsaMessages();
  SDL_PauseAudioDevice(dev->impl_->id, 0);
  return dev;
}

AudioDevice::~AudioDevice() {
  if (impl_ && impl_->id != 0) {
    SDL_CloseAudioDevice(impl_->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

}  // namespace platform
