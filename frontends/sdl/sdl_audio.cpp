#include "frontends/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace frontends {

namespace {

// 1024 frames at 48 kHz are 21 ms per buffer; with the one the device plays meanwhile the
// sound stays under 50 ms behind the picture.
constexpr Uint16 kBufferFrames = 1024;
constexpr int kBytesPerFrame = 4;

void FillFromMachine(void* machine, Uint8* stream, int bytes) {
  static_cast<pc::Machine*>(machine)->PullSound(reinterpret_cast<int16_t*>(stream),
                                                static_cast<uint32_t>(bytes / kBytesPerFrame));
}

// Sound libraries print their own diagnostics while SDL probes them (ALSA does so for every
// missing device); the user gets our one line instead.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
    if (null_device >= 0) close(null_device);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// Opens the default device, with the probing libraries kept quiet; 0 when there is none.
SDL_AudioDeviceID OpenQuietly(const SDL_AudioSpec& wanted, bool& subsystem_ready) {
  QuietStandardError quiet;
  subsystem_ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!subsystem_ready) return 0;
  SDL_AudioSpec obtained{};
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

}  // namespace

bool SdlAudio::Open(uint32_t rate_hz) {
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate_hz);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &FillFromMachine;
  wanted.userdata = &machine_;
  // No changes allowed: SDL converts to whatever the card takes, so the machine keeps its rate.
  bool subsystem_ready = false;
  device_ = OpenQuietly(wanted, subsystem_ready);
  if (!subsystem_ready) {
    std::fprintf(stderr, "vgashow: no sound (%s); the show runs silent\n", SDL_GetError());
    return false;
  }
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

void SdlAudio::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace frontends
