/*
 * Writes the current screen to two new PNG files: the raw picture at its own resolution and a copy
 * enlarged to 1600 pixels wide. SaveScreenshot picks a name by trying to create the raw file under
 * successive numbers, then derives the second name from the one that succeeded. The enlarged copy
 * is attempted only after the raw one is saved, and the raw file stays if that copy fails. Results
 * and failures go to stderr, and nothing is returned to the caller.
 */
#include "frontends/sdl/screenshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontends/sdl/picture_scaler.h"
#include "image/png_writer.h"
#include "pc/text_renderer.h"

namespace frontends {

namespace {

constexpr int kShownWidth = 1600;
constexpr int kShownHeight = 1200;

std::string InCurrentDirectory(const std::string& name) {
  // A directory that getcwd cannot report, for example one too long for this buffer, leaves the
  // bare name, which still resolves to the current directory.
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) return name;
  return std::string(directory) + "/" + name;
}

bool SaveRaw(const std::string& path, const pc::ScreenView& screen, const uint8_t* text_rgb) {
  // `text_rgb` is read only in text mode. A temporary palette from WidenDacPalette lives until the
  // whole expression ends, so its data() pointer holds during the write.
  return screen.graphics()
             ? image::WriteIndexedPng(path, screen.pixels.data(), pc::kScreenWidth,
                                      pc::kScreenHeight,
                                      pc::WidenDacPalette(screen.dac_palette.data()).data(), true,
                                      image::FileCreation::kNewOnly)
             : image::WriteRgbPng(path, text_rgb, pc::kTextPixelWidth, pc::kTextPixelHeight, false,
                                  image::FileCreation::kNewOnly);
}

// Through the window's own scaler, so that it is what the window shows at that size.
bool SaveShown(const std::string& path, const pc::ScreenView& screen, const uint8_t* text_rgb,
               bool square_pixels) {
  const bool graphics = screen.graphics();
  const int width = graphics ? pc::kScreenWidth : pc::kTextPixelWidth;
  const int height = graphics ? pc::kScreenHeight : pc::kTextPixelHeight;
  // Multiplies before dividing, as height / width alone would truncate to 0: a 320 x 200 picture
  // gives 1600 * 200 / 320 = 1000 rows.
  const int shown_height = square_pixels ? kShownWidth * height / width : kShownHeight;
  PictureScaler scaler;
  scaler.Resize(width, height, kShownWidth, shown_height);
  std::vector<uint32_t> packed(static_cast<size_t>(kShownWidth) * shown_height);
  // In bytes, not pixels: 1600 * 4 = 6400 for each row.
  const int pitch = kShownWidth * static_cast<int>(sizeof(uint32_t));
  if (graphics) {
    uint32_t colours[256];
    PackDacPalette(screen.dac_palette.data(), colours);
    scaler.ScaleIndexed(screen.pixels.data(), colours, packed.data(), pitch);
  } else {
    scaler.ScaleRgb(text_rgb, packed.data(), pitch);
  }
  std::vector<uint8_t> rgb(packed.size() * 3);
  for (size_t i = 0; i < packed.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(packed[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(packed[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(packed[i]);
  }
  return image::WriteRgbPng(path, rgb.data(), kShownWidth, shown_height, false,
                            image::FileCreation::kNewOnly);
}

void TellFailure(const std::string& path) {
  std::fprintf(stderr, "vgashow: cannot save the screenshot to %s: %s\n", path.c_str(),
               std::strerror(errno));
}

}  // namespace

std::string ScreenshotFileName(const std::tm& local_time, int same_second_count) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local_time);
  std::string name = std::string("vgashow-") + stamp;
  if (same_second_count > 1) name += "-" + std::to_string(same_second_count);
  return name + ".png";
}

std::string ShownScreenshotFileName(const std::string& raw_name) {
  // Searched from the end, so a directory with ".png" in its name stays as it is: "/a.png/x.png"
  // gives "/a.png/x-shown.png".
  const size_t extension = raw_name.rfind(".png");
  return raw_name.substr(0, extension) + "-shown.png";
}

// The name is taken by creating the file, so that nothing planted between a look and the
// write can be overwritten or followed.
void SaveScreenshot(const pc::ScreenView& screen, const uint8_t* text_rgb, bool square_pixels) {
  // Read once, before the loop, so every name tried carries the same second and only the number
  // changes.
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  std::string path;
  bool saved = false;
  for (int count = 1; !saved; ++count) {
    path = InCurrentDirectory(ScreenshotFileName(local_time, count));
    saved = SaveRaw(path, screen, text_rgb);
    // Only a name already taken moves on to the next number; another error, such as a read-only
    // directory, would recur for each name and the loop would never end.
    if (!saved && errno != EEXIST) break;
  }
  if (!saved) return TellFailure(path);
  const std::string shown = ShownScreenshotFileName(path);
  if (!SaveShown(shown, screen, text_rgb, square_pixels)) {
    std::fprintf(stderr, "vgashow: screenshot saved to %s\n", path.c_str());
    return TellFailure(shown);
  }
  std::fprintf(stderr, "vgashow: screenshot saved to %s, and as shown to %s\n", path.c_str(),
               shown.c_str());
}

}  // namespace frontends
