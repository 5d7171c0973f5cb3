#include "frontends/sdl/screenshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image/png_writer.h"
#include "pc/text_renderer.h"
#include "pc/vga_state.h"
#include "pc/video.h"

namespace frontends {

namespace {

std::string InCurrentDirectory(const std::string& name) {
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) return name;
  return std::string(directory) + "/" + name;
}

}  // namespace

std::string ScreenshotFileName(const std::tm& local_time, int same_second_count) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local_time);
  std::string name = std::string("vgashow-") + stamp;
  if (same_second_count > 1) name += "-" + std::to_string(same_second_count);
  return name + ".png";
}

// The name is taken by creating the file, so that nothing planted between a look and the
// write can be overwritten or followed.
void SaveScreenshot(const uint8_t* text_rgb) {
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  std::string path;
  bool saved = false;
  for (int count = 1; !saved; ++count) {
    path = InCurrentDirectory(ScreenshotFileName(local_time, count));
    saved =
        pc::CurrentVideoMode() == pc::kGraphicsMode
            ? image::WriteIndexedPng(path, pc::VideoMemory(), pc::kScreenWidth, pc::kScreenHeight,
                                     pc::WidenDacPalette(pc::DacPalette()).data(), true,
                                     image::FileCreation::kNewOnly)
            : image::WriteRgbPng(path, text_rgb, pc::kTextPixelWidth, pc::kTextPixelHeight, false,
                                 image::FileCreation::kNewOnly);
    if (!saved && errno != EEXIST) break;
  }
  if (saved) {
    std::fprintf(stderr, "vgashow: screenshot saved to %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "vgashow: cannot save the screenshot to %s: %s\n", path.c_str(),
                 std::strerror(errno));
  }
}

}  // namespace frontends
