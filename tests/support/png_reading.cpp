/*
 * Reads each PNG twice: once through libpng's row interface, which keeps the stored palette and
 * indexes, and once through its simplified interface, which converts to RGB. ReadPng sets `read`
 * only when both passes succeed, and otherwise returns a default picture with nothing half filled.
 */
#include "tests/support/png_reading.h"

#include <cstdio>
#include <memory>

namespace support {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool ReadAsStored(std::FILE* file, PngPicture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in any call below lands here, where the structures are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.color_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries))
    picture.palette.assign(palette, palette + entries);
  int unit = 0;
  picture.has_phys = png_get_pHYs(png, info, &picture.phys_x, &picture.phys_y, &unit) != 0;
  const size_t row_bytes = png_get_rowbytes(png, info);
  picture.pixels.resize(row_bytes * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(png, picture.pixels.data() + y * row_bytes, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// libpng's own conversion, so that every colour type and depth comes out the same way.
bool ReadAsRgb(const std::string& path, PngPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format, so that is set first: 320 x 200 as RGB is 192000 bytes.
  // The row stride of 0 below packs rows without gaps, as Pixel expects.
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  const bool read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

}  // namespace

PngPicture ReadPng(const std::string& path) {
  PngPicture picture;
  const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  // The second pass opens the path itself, so the first one's file position does not matter.
  if (!file || !ReadAsStored(file.get(), picture) || !ReadAsRgb(path, picture)) return PngPicture{};
  picture.read = true;
  return picture;
}

}  // namespace support
