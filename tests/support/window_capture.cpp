/*
 * Finds an X window by its title in xwininfo's listing or through its SDL handle, then has import
 * write it to a PNG, which is read back into image. The PNG stays at path.
 */
#include "tests/support/window_capture.h"

#include <SDL2/SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace support {

bool HaveXDisplay() {
  const char* display = std::getenv("DISPLAY");
  return std::getenv(kUnderTestXServer) != nullptr && display != nullptr && *display != '\0';
}

SDL_Window* NewestSdlWindow() {
  SDL_Window* newest = nullptr;
  // SDL numbers windows upwards as they are created, so the last hit is the newest; ids from 1000
  // on are not tried.
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) newest = window;
  }
  return newest;
}

namespace {

bool CaptureXWindow(unsigned long id, const std::string& path, PngPicture& image) {
  char command[512];
  std::snprintf(command, sizeof command, "import -window 0x%lx png24:'%s' 2>/dev/null", id,
                path.c_str());
  if (std::system(command) != 0) return false;
  image = ReadPng(path);
  return image.read;
}

}  // namespace

bool CaptureWindowTitled(const std::string& title, const std::string& path, PngPicture& image) {
  // The title goes on to name the window's keys.
  std::FILE* output = popen("xwininfo -root -tree 2>/dev/null", "r");
  if (output == nullptr) return false;
  // The opening quote ties the match to the start of a title; leaving out the closing one lets the
  // title run on.
  const std::string quoted = " \"" + title;
  unsigned long id = 0;
  char line[1024];
  while (std::fgets(line, sizeof line, output) != nullptr) {
    if (std::strstr(line, quoted.c_str()) != nullptr && std::sscanf(line, " %lx", &id) == 1) break;
  }
  pclose(output);
  return id != 0 && CaptureXWindow(id, path, image);
}

bool CaptureWindow(SDL_Window* window, const std::string& path, PngPicture& image) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the caller's version from info, so it must be set first.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return false;
  return CaptureXWindow(static_cast<unsigned long>(info.info.x11.window), path, image);
}

}  // namespace support
