// PNG files of what the screen shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace image {

// Every picture carries its maker in a tEXt chunk ("Software", "vgashow"), so that a frames
// directory's earlier captures are told from anyone else's files of the same names.
inline constexpr char kPngSoftwareMark[] = "tEXtSoftware\0vgashow";

// kReplace truncates a file of that name; kNewOnly takes only a name nobody has taken. Neither
// follows a link at the name to a regular file.
enum class FileCreation { kReplace, kNewOnly };

// Encodes PNGs into a buffer of its own, kept from one picture to the next: a frame recorder
// keeps one an encoding thread.
class PngEncoder {
 public:
  PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;
  ~PngEncoder();

  // An 8-bit indexed PNG. `palette` is 256 x (red, green, blue) of 8-bit values. With
  // `vga_aspect`, a pHYs chunk gives the 5:6 pixel shape of 320 x 200 on a 4:3 monitor.
  const std::vector<uint8_t>& EncodeIndexed(const uint8_t* pixels, int width, int height,
                                            const uint8_t* palette, bool vga_aspect);
  // An 8-bit RGB PNG, rows of width x 3 bytes. With `text_mode_aspect`, a pHYs chunk gives the
  // 20:27 pixel shape of the 720 x 400 text screen on a 4:3 monitor.
  const std::vector<uint8_t>& EncodeRgb(const uint8_t* rgb, int width, int height,
                                        bool text_mode_aspect);
  // An 8-bit RGBA PNG, rows of width x 4 bytes, square pixels.
  const std::vector<uint8_t>& EncodeRgba(const uint8_t* rgba, int width, int height);

 private:
  struct DeflateState;
  struct PixelShape {
    uint32_t per_unit_x = 0;  // 0: square pixels, no pHYs chunk
    uint32_t per_unit_y = 0;
  };

  const std::vector<uint8_t>& Encode(const uint8_t* pixels, int width, int height,
                                     uint8_t colour_type, int bytes_per_pixel,
                                     const uint8_t* palette, PixelShape shape);
  void Deflate(const uint8_t* pixels, int height, size_t row_bytes);
  void AddChunk(const char* type, const uint8_t* data, size_t size);

  std::vector<uint8_t> rows_;
  std::vector<uint8_t> deflated_;
  std::unique_ptr<DeflateState> deflate_;
  std::vector<uint8_t> png_;
};

// Encoded PNG bytes as the file `path`. Returns false, with errno saying why, when the file
// cannot be written; nothing is left then.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& png,
                  FileCreation creation = FileCreation::kReplace);

// A PngEncoder's picture, then WritePngFile.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette, bool vga_aspect,
                     FileCreation creation = FileCreation::kReplace);
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 bool text_mode_aspect = false, FileCreation creation = FileCreation::kReplace);
bool WriteRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace image
