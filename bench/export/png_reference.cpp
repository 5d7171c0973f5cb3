// libpng on its own writing the images a --frames run wrote, at the compression settings given:
// what writing them costs at the least. The images are read into memory once; then each line
// "write DIR" on standard input writes them all to DIR, timed, and answers with one JSON line.
// "copy DIR" writes the files' own bytes instead, each one open, write and close: the least any
// writer of those files pays, with no encoding.
// Usage: png_reference FRAMES_DIR LEVEL STRATEGY   (STRATEGY: default, filtered, rle, huffman)
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One decoded picture held in memory between the single read and the many timed writes. Empty
// `palette` and zero `phys_x` mean the source had no such chunk, and WriteImage then leaves it
// out.
struct Image {
  std::string name;
  png_uint_32 width = 0, height = 0;
  int color_type = 0;
  std::vector<png_color> palette;
  png_uint_32 phys_x = 0, phys_y = 0;
  std::vector<uint8_t> pixels;
  // Bytes from one row to the next in `pixels`: for 8-bit samples, a 320-pixel row takes 320 bytes
  // with a palette and 960 as RGB.
  size_t row_bytes = 0;
};

// Being noreturn, this lets callers use a handle right after its check, and lets Strategy end
// without a return.
[[noreturn]] void Fail(const std::string& line) {
  std::fprintf(stderr, "png_reference: %s\n", line.c_str());
  std::exit(1);
}

Image ReadImage(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) Fail("cannot read " + path.string());
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back here. Fail ends the
  // process, so nothing skipped by the jump is used again.
  if (setjmp(png_jmpbuf(png))) Fail("cannot decode " + path.string());
  png_init_io(png, file);
  png_read_info(png, info);
  Image image;
  image.name = path.filename();
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  image.color_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette returned belongs to `info`, so it is copied before png_destroy_read_struct frees
  // it.
  if (png_get_PLTE(png, info, &palette, &entries)) image.palette.assign(palette, palette + entries);
  int unit = 0;
  png_get_pHYs(png, info, &image.phys_x, &image.phys_y, &unit);
  image.row_bytes = png_get_rowbytes(png, info);
  image.pixels.resize(image.row_bytes * image.height);
  for (png_uint_32 y = 0; y < image.height; ++y) {
    png_read_row(png, image.pixels.data() + y * image.row_bytes, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}

int Strategy(const std::string& name) {
  if (name == "default") return Z_DEFAULT_STRATEGY;
  if (name == "filtered") return Z_FILTERED;
  if (name == "rle") return Z_RLE;
  if (name == "huffman") return Z_HUFFMAN_ONLY;
  Fail("unknown strategy " + name + "; use default, filtered, rle or huffman");
}

void WriteImage(const Image& image, const std::filesystem::path& path, int level, int strategy) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) Fail("cannot encode " + path.string());
  png_init_io(png, file);
  // Both settings must be in place before the first row starts the compressor. Naming a strategy
  // also stops libpng from choosing one itself according to the row filters.
  png_set_compression_level(png, level);
  png_set_compression_strategy(png, strategy);
  png_set_IHDR(png, info, image.width, image.height, 8, image.color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) {
    png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  }
  if (image.phys_x != 0) {
    png_set_pHYs(png, info, image.phys_x, image.phys_y, PNG_RESOLUTION_UNKNOWN);
  }
  // This writes the header chunks, so the size, palette and pixel shape must be set before it, and
  // rows can only follow it.
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels.data() + y * image.row_bytes);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) Fail("cannot read " + path.string());
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    Fail("cannot read " + path.string());
  }
  std::fclose(file);
  return bytes;
}

void WriteBytes(const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
  // Truncating matters when a directory is written twice: a shorter file would otherwise keep the
  // tail of the longer one.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The tests stop at the first failure, so a bad descriptor is neither written nor closed. A
  // short write counts as a failure, and so does an error that only close reports.
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      close(fd) != 0) {
    Fail("cannot write " + path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: png_reference FRAMES_DIR LEVEL STRATEGY");
  const int level = std::atoi(argv[2]);
  const int strategy = Strategy(argv[3]);
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.path().extension() == ".png") paths.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes every run write in the same order. `images` and
  // `files` are then filled together, so one index means the same picture in both.
  std::sort(paths.begin(), paths.end());
  std::vector<Image> images;
  std::vector<std::vector<uint8_t>> files;
  for (const auto& path : paths) {
    images.push_back(ReadImage(path));
    files.push_back(ReadBytes(path));
  }
  std::printf("{\"images\": %zu}\n", images.size());
  // Output to a pipe is buffered, so without the flush a launcher waiting for this line and the
  // program waiting for a request would block each other.
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line);) {
    const bool copy = line.starts_with("copy ");
    if (!copy && !line.starts_with("write ")) {
      Fail("unknown request " + line + "; send write DIR or copy DIR");
    }
    // The prefix is cut by its length, space included: "copy out" drops 5 characters and "write
    // out" drops 6, both leaving "out".
    const std::filesystem::path directory = line.substr(copy ? 5 : 6);
    std::filesystem::create_directories(directory);
    // The clock starts after the directory exists and stops before sizes are read, so only the
    // files' own writing is timed. Nothing is synced to disk, so the time may leave out the
    // device's work.
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < images.size(); ++i) {
      if (copy) {
        WriteBytes(files[i], directory / images[i].name);
      } else {
        WriteImage(images[i], directory / images[i].name, level, strategy);
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    uintmax_t bytes = 0;
    // Sizes are summed by image name, so other files already in the directory add nothing.
    for (const Image& image : images) bytes += std::filesystem::file_size(directory / image.name);
    std::printf("{\"seconds\": %.6f, \"bytes\": %ju}\n", seconds, bytes);
    std::fflush(stdout);
  }
}
