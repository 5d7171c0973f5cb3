/*
 * Copies the host's environment variables into the forms that the machine and window options hold.
 */
#include "app/host_environment.h"

#include <cstdlib>

extern char** environ;

namespace app {

std::vector<std::string> HostEnvironment() {
  std::vector<std::string> strings;
  // The list ends at a null entry, and `environ` itself may be null once the environment is
  // cleared.
  for (char** entry = environ; entry && *entry; ++entry) strings.emplace_back(*entry);
  return strings;
}

uint32_t FailingAllocationFromEnvironment() {
  const char* value = std::getenv("VGASHOW_FAIL_ALLOCATION");
  if (!value) return 0;
  char* end = nullptr;
  const unsigned long number = std::strtoul(value, &end, 10);
  // "12" leaves `end` on the terminator and gives 12; "12x" leaves it on the x and gives 0.
  return *end == 0 ? static_cast<uint32_t>(number) : 0;
}

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty variables read alike from here on.
  return value ? value : "";
}

}  // namespace

frontends::WindowEnvironment WindowEnvironmentFromHost() {
  return {.display = Variable("DISPLAY"),
          .wayland_display = Variable("WAYLAND_DISPLAY"),
          .video_driver = Variable("SDL_VIDEODRIVER"),
          .render_driver = Variable("SDL_RENDER_DRIVER"),
          .framebuffer_acceleration_given = !Variable("SDL_FRAMEBUFFER_ACCELERATION").empty()};
}

}  // namespace app
