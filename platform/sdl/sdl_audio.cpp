#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/sound.h"

namespace platform {

namespace {

// 1024 frames at 48 kHz are 21 ms per buffer; with the one the device plays meanwhile the
// sound stays under 50 ms behind the picture.
constexpr Uint16 kBufferFrames = 1024;
constexpr int kBytesPerFrame = 4;

void FillFromMachine(void*, Uint8* stream, int bytes) {
  PullSound(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes / kBytesPerFrame));
}

}  // namespace

bool SdlAudio::Open(uint32_t rate_hz) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "vgashow: no sound (%s); the show runs silent\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate_hz);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &FillFromMachine;
  // No changes allowed: SDL converts to whatever the card takes, so the machine keeps its rate.
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    std::fprintf(stderr, "vgashow: no sound device (%s); the show runs silent\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void SdlAudio::Start() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
