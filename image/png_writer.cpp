#include "image/png_writer.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "image/output_file.h"

namespace image {

namespace {

// 320 x 200 fills a 4:3 screen, so a pixel is 5 wide to 6 tall: 6 pixels per unit across
// take the room of 5 down.
constexpr uint32_t kVgaPixelsPerUnitX = 6;
constexpr uint32_t kVgaPixelsPerUnitY = 5;
// 720 x 400 text fills the same screen: a pixel is 20 wide to 27 tall.
constexpr uint32_t kTextPixelsPerUnitX = 27;
constexpr uint32_t kTextPixelsPerUnitY = 20;

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kIndexedColour = 3, kRgbColour = 2, kRgbaColour = 6;
constexpr uint8_t kNoFilter = 0;

// Frames are written by the thousand. ISA-L's level 0 deflates the show's frames (mostly runs of
// one colour) 3.5 times as fast as zlib's fastest level with runs only, into files as large; a
// filter would cost more than it saves on pictures of few colours. Its level 1, smaller still,
// picks other matches from one run to the next, and the same frame must give the same file.
constexpr int kDeflateLevel = 0;
// Past the end of its input, as far as its longest match.
constexpr size_t kReadAheadBytes = ISAL_LOOK_AHEAD;

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

}  // namespace

// Kept off the stack: 80 KB, the most of it the matcher's hash table.
struct PngEncoder::DeflateState {
  isal_zstream stream;
};

PngEncoder::PngEncoder() : deflate_(std::make_unique<DeflateState>()) {}

PngEncoder::~PngEncoder() = default;

const std::vector<uint8_t>& PngEncoder::EncodeIndexed(const uint8_t* pixels, int width, int height,
                                                      const uint8_t* palette, bool vga_aspect) {
  const PixelShape shape =
      vga_aspect ? PixelShape{kVgaPixelsPerUnitX, kVgaPixelsPerUnitY} : PixelShape{};
  return Encode(pixels, width, height, kIndexedColour, 1, palette, shape);
}

const std::vector<uint8_t>& PngEncoder::EncodeRgb(const uint8_t* rgb, int width, int height,
                                                  bool text_mode_aspect) {
  const PixelShape shape =
      text_mode_aspect ? PixelShape{kTextPixelsPerUnitX, kTextPixelsPerUnitY} : PixelShape{};
  return Encode(rgb, width, height, kRgbColour, 3, nullptr, shape);
}

const std::vector<uint8_t>& PngEncoder::EncodeRgba(const uint8_t* rgba, int width, int height) {
  return Encode(rgba, width, height, kRgbaColour, 4, nullptr, PixelShape{});
}

const std::vector<uint8_t>& PngEncoder::Encode(const uint8_t* pixels, int width, int height,
                                               uint8_t colour_type, int bytes_per_pixel,
                                               const uint8_t* palette, PixelShape shape) {
  png_.assign(std::begin(kSignature), std::end(kSignature));
  uint8_t header[13] = {};
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;  // bits a sample
  header[9] = colour_type;
  AddChunk("IHDR", header, sizeof header);
  if (palette) AddChunk("PLTE", palette, 256 * 3);
  if (shape.per_unit_x != 0) {
    uint8_t physical[9] = {};  // the unit byte 0: a shape, not a size
    PutBigEndian(physical, shape.per_unit_x);
    PutBigEndian(physical + 4, shape.per_unit_y);
    AddChunk("pHYs", physical, sizeof physical);
  }
  static constexpr char kSoftware[] = "Software\0vgashow";
  AddChunk("tEXt", reinterpret_cast<const uint8_t*>(kSoftware), sizeof kSoftware - 1);
  Deflate(pixels, height, static_cast<size_t>(width) * bytes_per_pixel);
  AddChunk("IDAT", deflated_.data(), deflated_.size());
  AddChunk("IEND", nullptr, 0);
  return png_;
}

// Each row goes in behind its filter byte; the whole picture is deflated in one call.
void PngEncoder::Deflate(const uint8_t* pixels, int height, size_t row_bytes) {
  // The matcher reads ahead of the last row: what it finds there is kept the same.
  const size_t rows_bytes = (row_bytes + 1) * static_cast<size_t>(height);
  rows_.resize(rows_bytes + kReadAheadBytes);
  std::fill(rows_.begin() + static_cast<std::ptrdiff_t>(rows_bytes), rows_.end(), 0);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    rows_[y * (row_bytes + 1)] = kNoFilter;
    std::memcpy(&rows_[y * (row_bytes + 1) + 1], pixels + y * row_bytes, row_bytes);
  }
  // Pictures that do not compress come out a little larger than they are.
  deflated_.resize(rows_bytes + rows_bytes / 16 + ISAL_DEF_MAX_HDR_SIZE + 64);
  // The stream and its hash table start clear: what the picture before left in them would find
  // other matches, and the same picture would deflate to other bytes on another encoder.
  *deflate_ = DeflateState{};
  isal_zstream& stream = deflate_->stream;
  isal_deflate_stateless_init(&stream);
  stream.level = kDeflateLevel;
  stream.gzip_flag = IGZIP_ZLIB;
  stream.end_of_stream = 1;
  stream.flush = NO_FLUSH;
  stream.next_in = rows_.data();
  stream.avail_in = static_cast<uint32_t>(rows_bytes);
  stream.next_out = deflated_.data();
  stream.avail_out = static_cast<uint32_t>(deflated_.size());
  isal_deflate_stateless(&stream);
  deflated_.resize(stream.total_out);
}

void PngEncoder::AddChunk(const char* type, const uint8_t* data, size_t size) {
  const size_t start = png_.size();
  png_.resize(start + 12 + size);
  uint8_t* chunk = &png_[start];
  PutBigEndian(chunk, static_cast<uint32_t>(size));
  std::memcpy(chunk + 4, type, 4);
  if (size > 0) std::memcpy(chunk + 8, data, size);
  PutBigEndian(chunk + 8 + size, crc32_gzip_refl(0, chunk + 4, 4 + size));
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
  PngEncoder encoder;
  return WritePngFile(path, encoder.EncodeIndexed(pixels, width, height, palette, vga_aspect),
                      creation);
}

bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 bool text_mode_aspect, FileCreation creation) {
  PngEncoder encoder;
  return WritePngFile(path, encoder.EncodeRgb(rgb, width, height, text_mode_aspect), creation);
}

bool WriteRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height) {
  PngEncoder encoder;
  return WritePngFile(path, encoder.EncodeRgba(rgba, width, height));
}

}  // namespace image
