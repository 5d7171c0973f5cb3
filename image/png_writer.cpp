#include "image/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <vector>

#include "image/output_file.h"

namespace image {

namespace {

// 320 x 200 fills a 4:3 screen, so a pixel is 5 wide to 6 tall: 6 pixels per unit across
// take the room of 5 down.
constexpr png_uint_32 kVgaPixelsPerUnitX = 6;
constexpr png_uint_32 kVgaPixelsPerUnitY = 5;
// 720 x 400 text fills the same screen: a pixel is 20 wide to 27 tall.
constexpr png_uint_32 kTextPixelsPerUnitX = 27;
constexpr png_uint_32 kTextPixelsPerUnitY = 20;
// Frames are captured by the thousand: zlib's fastest level with runs only writes them 2.8 times
// as fast as libpng's default level 6, for files 29% larger. The show's pictures are mostly
// runs of one colour, which is what this finds.
constexpr int kCompressionLevel = 1;
constexpr int kCompressionStrategy = Z_RLE;

struct PixelShape {
  png_uint_32 per_unit_x = 0;  // 0: square pixels, no pHYs chunk
  png_uint_32 per_unit_y = 0;
};

// libpng hands over each chunk's length, type, data and check apart, hundreds of pieces a
// picture; the file takes the whole picture in one write.
void AppendToPicture(png_structp png, png_bytep bytes, size_t size) {
  auto& picture = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  picture.insert(picture.end(), bytes, bytes + size);
}

void NothingToFlush(png_structp) {}

// The caller says what failed in its own line; libpng's words would be a second one.
[[noreturn]] void QuietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; every encoding below goes through here.
bool EncodePng(int width, int height, int color_type, const png_color* palette, int palette_entries,
               PixelShape shape, const std::vector<png_const_bytep>& rows,
               std::vector<uint8_t>& encoded) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  encoded.clear();
  png_set_write_fn(png, &encoded, AppendToPicture, NothingToFlush);
  png_set_compression_level(png, kCompressionLevel);
  png_set_compression_strategy(png, kCompressionStrategy);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_text maker{};
  maker.compression = PNG_TEXT_COMPRESSION_NONE;
  maker.key = const_cast<png_charp>("Software");
  maker.text = const_cast<png_charp>("vgashow");
  png_set_text(png, info, &maker, 1);
  if (palette) png_set_PLTE(png, info, palette, palette_entries);
  if (shape.per_unit_x != 0) {
    png_set_pHYs(png, info, shape.per_unit_x, shape.per_unit_y, PNG_RESOLUTION_UNKNOWN);
  }
  png_write_info(png, info);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::vector<png_const_bytep> RowPointers(const uint8_t* pixels, int height, int row_bytes) {
  std::vector<png_const_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = pixels + y * row_bytes;
  return rows;
}

bool EncodeAndWrite(const std::string& path, FileCreation creation, int width, int height,
                    int color_type, PixelShape shape, const uint8_t* pixels, int row_bytes) {
  std::vector<uint8_t> encoded;
  if (!EncodePng(width, height, color_type, nullptr, 0, shape,
                 RowPointers(pixels, height, row_bytes), encoded)) {
    errno = ENOMEM;
    return false;
  }
  return WritePngFile(path, encoded, creation);
}

}  // namespace

bool EncodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* palette,
                      bool vga_aspect, std::vector<uint8_t>& png) {
  png_color entries[256];
  for (int entry = 0; entry < 256; ++entry) {
    entries[entry] = {palette[entry * 3], palette[entry * 3 + 1], palette[entry * 3 + 2]};
  }
  const PixelShape shape =
      vga_aspect ? PixelShape{kVgaPixelsPerUnitX, kVgaPixelsPerUnitY} : PixelShape{};
  return EncodePng(width, height, PNG_COLOR_TYPE_PALETTE, entries, 256, shape,
                   RowPointers(pixels, height, width), png);
}

// A picture that could not be written whole is not left behind; errno still says why.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& png, FileCreation creation) {
  OutputFile file;
  if (!file.Create(path, creation == FileCreation::kNewOnly)) return false;
  if (file.Write(png.data(), png.size()) && file.Close()) return true;
  const int reason = errno;
  file.Discard();
  errno = reason;
  return false;
}

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette, bool vga_aspect, FileCreation creation) {
  std::vector<uint8_t> encoded;
  if (!EncodeIndexedPng(pixels, width, height, palette, vga_aspect, encoded)) {
    errno = ENOMEM;
    return false;
  }
  return WritePngFile(path, encoded, creation);
}

bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 bool text_mode_aspect, FileCreation creation) {
  const PixelShape shape =
      text_mode_aspect ? PixelShape{kTextPixelsPerUnitX, kTextPixelsPerUnitY} : PixelShape{};
  return EncodeAndWrite(path, creation, width, height, PNG_COLOR_TYPE_RGB, shape, rgb, width * 3);
}

bool WriteRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height) {
  return EncodeAndWrite(path, FileCreation::kReplace, width, height, PNG_COLOR_TYPE_RGBA,
                        PixelShape{}, rgba, width * 4);
}

}  // namespace image
