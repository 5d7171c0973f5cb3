// PNG files read back with libpng, to check what the writers put in them.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

// A color_type of -1 marks a failed read, since libpng's own types are not negative.
struct ReadBack {
  png_uint_32 width = 0, height = 0;
  int color_type = -1;
  std::vector<png_color> palette;
  bool has_phys = false;
  png_uint_32 phys_x = 0, phys_y = 0;
  std::vector<uint8_t> pixels;
};

// Reads from the file's current position and leaves closing it to the caller.
inline ReadBack ReadPngFile(std::FILE* file) {
  ReadBack result;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a damaged file gives a default result instead
  // of a partly filled one.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return ReadBack{};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  result.color_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette belongs to libpng's structures, so it is copied before they are destroyed.
  if (png_get_PLTE(png, info, &palette, &entries))
    result.palette.assign(palette, palette + entries);
  int unit = 0;
  result.has_phys = png_get_pHYs(png, info, &result.phys_x, &result.phys_y, &unit) != 0;
  // Rows keep their stored packing: 320 pixels take 320 bytes at 8 bits indexed, but 160 at 4
  // bits.
  const size_t row_bytes = png_get_rowbytes(png, info);
  result.pixels.resize(row_bytes * result.height);
  for (png_uint_32 y = 0; y < result.height; ++y)
    png_read_row(png, result.pixels.data() + y * row_bytes, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

inline ReadBack ReadPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return ReadBack{};
  ReadBack result = ReadPngFile(file);
  std::fclose(file);
  return result;
}
