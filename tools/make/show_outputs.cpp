#include "tools/make/show_outputs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "image/png_writer.h"
#include "pc/elf_image.h"
#include "pc/screen_view.h"
#include "runtime/program_stream.h"
#include "tools/media_files/media_files.h"
#include "tools/preview/contact_sheet.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// 320 x 200 at 5:6 pixels, doubled, is 640 x 480: the pictures as they will be seen.
constexpr int kShownWidth = 640, kShownHeight = 480;

// The title as the spinning plate shows it face on, squeezed to about 69 x 69 screen pixels
// and sampled as the plate samples its texture, each pixel drawn 5 x 6 to keep its shape.
constexpr int kPlatePixels = 69, kPlateDrawnWidth = 5, kPlateDrawnHeight = 6;

std::vector<uint8_t> TitleOnPlate(const std::vector<uint8_t>& title, int& width, int& height) {
  width = kPlatePixels * kPlateDrawnWidth;
  height = kPlatePixels * kPlateDrawnHeight;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int column = (2 * (x / kPlateDrawnWidth) + 1) * 320 / (2 * kPlatePixels);
      const int row = (2 * (y / kPlateDrawnHeight) + 1) * 200 / (2 * kPlatePixels);
      const uint8_t* dac = &title[title[768 + row * 320 + column] * 3];
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = pc::WidenDacValue(dac[c]);
    }
  return rgb;
}

}  // namespace

std::string CheckOutputFile(const std::string& path, bool overwrite) {
  std::error_code failed;
  const fs::file_status status = fs::symlink_status(path, failed);
  if (fs::is_directory(status)) return path + " is a directory; name a file to write";
  if (fs::exists(status) && !overwrite) return path + " exists; add --overwrite to replace it";
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, failed))
    return "cannot write " + path + ": the directory " + parent.string() + " does not exist";
  return {};
}

std::string CheckOutputDirectory(const std::string& path, bool overwrite) {
  std::error_code failed;
  const fs::file_status status = fs::status(path, failed);
  if (!fs::exists(status)) {
    const fs::path parent = fs::path(path).lexically_normal().parent_path();
    if (!parent.empty() && !fs::is_directory(parent, failed))
      return "cannot make " + path + ": the directory " + parent.string() + " does not exist";
    return {};
  }
  if (!fs::is_directory(status)) return path + " exists and is not a directory";
  if (!overwrite && !fs::is_empty(path, failed))
    return path + " holds files already; add --overwrite to replace them";
  return {};
}

bool WriteStream(const std::string& path, const std::vector<uint8_t>& stream, std::string& error) {
  return WriteFileAtomically(path, stream, error);
}

bool WriteProgram(const std::string& path, const std::string& program,
                  const std::vector<uint8_t>& stream, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(program, bytes, error)) return false;
  // The stream in the program's own section, which strip keeps; after the image only for a
  // program built before it had one.
  const runtime::ProgramStream carried = runtime::LocateProgramStream(program);
  std::string why;
  if (carried.in_section) {
    if (!pc::ReplaceElfSection(bytes, runtime::kStreamSectionName, stream, why)) {
      error = "cannot put the show into a copy of " + program + " (" + why + "); reinstall vgashow";
      return false;
    }
  } else {
    if (carried.start == 0 || carried.start > bytes.size()) {
      error = program + " is not a vgashow program (no ELF image); reinstall vgashow";
      return false;
    }
    bytes.resize(carried.start);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
  }
  if (!WriteFileAtomically(path, bytes, error)) return false;
  if (chmod(path.c_str(), 0755) != 0) {
    error = "cannot make " + path + " executable: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WritePreviews(const std::string& directory,
                   const std::array<std::vector<uint8_t>, kShowPictures>& displayed,
                   std::string& error) {
  std::error_code failed;
  fs::create_directories(directory, failed);
  if (failed) {
    error = "cannot make " + directory + ": " + failed.message();
    return false;
  }
  for (size_t i = 0; i < kShowPictures; ++i) {
    const uint8_t* palette = displayed[i].data();
    const std::string path =
        (fs::path(directory) / (std::string(kPictureNames[i]) + ".png")).string();
    if (!image::WriteIndexedPng(path, palette + 768, 320, 200, pc::WidenDacPalette(palette).data(),
                                true)) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  int width, height;
  const std::vector<uint8_t> sheet =
      ContactSheet(displayed, kShownWidth, kShownHeight, width, height);
  int plate_width, plate_height;
  const std::vector<uint8_t> plate = TitleOnPlate(displayed[0], plate_width, plate_height);
  for (const auto& [name, rgb, w, h] :
       {std::tuple{"contact_sheet.png", &sheet, width, height},
        std::tuple{"title_on_plate.png", &plate, plate_width, plate_height}}) {
    const std::string path = (fs::path(directory) / name).string();
    if (!image::WriteRgbPng(path, rgb->data(), w, h)) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace tools
