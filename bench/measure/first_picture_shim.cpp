// Loaded with LD_PRELOAD into a window program run by measure_child --ready-pipe: the first
// picture the program hands to the display writes one byte to the launcher's pipe, then the
// call goes on to SDL as usual.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> told{false};

void TellFirstPicture() {
  if (told.exchange(true)) return;
  const char* fd = std::getenv("MEASURE_CHILD_READY_FD");
  if (!fd) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(std::atoi(fd), &byte, 1);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  next(renderer);
  TellFirstPicture();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int result = next(window);
  TellFirstPicture();
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto next =
      Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = next(window, rects, count);
  TellFirstPicture();
  return result;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
  next(window);
  TellFirstPicture();
}

}  // extern "C"
