/*
 * Makes test pictures as packed RGB, three bytes a pixel with rows from the top, and writes such
 * pixels out as JPEG files through libjpeg. One picture has smooth gradients with noise, the other
 * flat colours with hard edges. The writers cover RGB with an optional EXIF orientation and three
 * four-ink forms, and return false if the file cannot be opened or closed.
 */
#include "tests/tools/make/test_pictures.h"

#include <cstdio>
// jpeglib.h needs FILE from stdio first.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace support {

// Every channel gets its own noise of -6 to 6 over a smooth base, clamped so that it cannot wrap
// round at 0 or 255. The seed fixes the noise for a given standard library.
std::vector<uint8_t> PhotoLike(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = double(x) / width, v = double(y) / height;
      const double base[3] = {255 * u, 255 * (0.5 + 0.5 * std::sin(6 * v + 3 * u)), 255 * (1 - v)};
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
            static_cast<uint8_t>(std::clamp(base[c] + noise(random), 0.0, 255.0));
    }
  return rgb;
}

std::vector<uint8_t> DrawingWithText(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // Fills up to but not including x1 and y1, and clips to the picture, so callers may pass boxes
  // that reach outside it.
  auto fill = [&](int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
      }
  };
  fill(0, 0, width, height, 20, 30, 120);
  fill(width / 10, height / 10, width * 9 / 10, height * 9 / 10, 200, 40, 40);
  // "VGA" in 5 x 7 block letters.
  static const char* kLetters[3][7] = {
      {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."},
      {".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXX."},
      {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}};
  // A picture 64 wide has cells of 2 pixels; below 24 wide the cell is 0 and no letter is drawn.
  const int cell = width / 24;
  for (int letter = 0; letter < 3; ++letter)
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column)
        if (kLetters[letter][row][column] == 'X') {
          // Six cells a letter leave a gap of one after its five columns. At width 64 the letters
          // start at x = 10, 22 and 34.
          const int x = width / 6 + (letter * 6 + column) * cell, y = height / 4 + row * cell;
          fill(x, y, x + cell, y + cell, 250, 220, 60);
        }
  return rgb;
}

namespace {

// The smallest EXIF block: a little-endian TIFF header and one directory entry, Orientation.
std::vector<uint8_t> ExifOrientationBlock(int orientation) {
  // Offsets count from the first 'I', after the six Exif bytes, so 8 points just past the TIFF
  // header. The value is a 2-byte SHORT at the front of a 4-byte field, low byte first.
  return {'E',
          'x',
          'i',
          'f',
          0,
          0,
          'I',
          'I',
          42,
          0,
          8,
          0,
          0,
          0,  // header, directory at 8
          1,
          0,  // one entry
          0x12,
          0x01,
          3,
          0,
          1,
          0,
          0,
          0,  // 0x0112 SHORT x 1
          static_cast<uint8_t>(orientation),
          0,
          0,
          0,  // the value
          0,
          0,
          0,
          0};  // no next directory
}

}  // namespace

bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
               int orientation, int quality) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler must be in place before the compressor is created, since creating it can
  // already report an error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Defaults depend on the input colour space, so that is set first; they also reset the quality,
  // so that is set after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // libjpeg takes extra markers only between the start of compression and the first row.
  // Orientation 1 is the upright default and gets no EXIF block.
  if (orientation != 1) {
    const auto exif = ExifOrientationBlock(orientation);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is not const, but the compressor only reads the row.
    JSAMPROW row = const_cast<uint8_t*>(&rgb[static_cast<size_t>(info.next_scanline) * width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closing flushes what is still buffered, so a full disk may show only here.
  return std::fclose(out) == 0;
}

bool WriteInkJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                  JpegInks inks) {
  const bool adobe = inks != JpegInks::kCmyk;
  std::vector<uint8_t> cmyk(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < cmyk.size() / 4; ++i) {
    const int r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    const int most = std::max({r, g, b});
    // Black takes what the brightest channel lacks and the other inks are scaled to the rest. RGB
    // 200, 100, 50 gives inks 0, 127, 191, 55, stored as 255, 128, 64, 200 in the Adobe forms,
    // which are inverted. Pure black has most = 0, and the test avoids dividing by it.
    const int ink[4] = {most ? (most - r) * 255 / most : 0, most ? (most - g) * 255 / most : 0,
                        most ? (most - b) * 255 / most : 0, 255 - most};
    for (int c = 0; c < 4; ++c)
      cmyk[i * 4 + c] = static_cast<uint8_t>(adobe ? 255 - ink[c] : ink[c]);
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, inks == JpegInks::kAdobeYcck ? JCS_YCCK : JCS_CMYK);
  // This has to follow jpeg_set_colorspace, which turns the marker on for both CMYK and YCCK; set
  // earlier, the plain CMYK file would carry it too.
  info.write_Adobe_marker = adobe;
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &cmyk[static_cast<size_t>(info.next_scanline) * width * 4];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

}  // namespace support
