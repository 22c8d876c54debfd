#include "platform/AudioDevice.hpp"

#include <SDL.h>

#include <cstring>
#include <exception>

#include "platform/Host.hpp"

namespace platform {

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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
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
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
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
