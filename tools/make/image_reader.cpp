/*
 * Turns the bytes of a PNG or JPEG into upright 8-bit RGB. DecodeImage picks the decoder from the
 * first bytes, and ReadImage puts reading a file in front of it. Both decoders follow one path:
 * arm a setjmp, read the header, refuse a bad size before the pixel buffers are allocated, fill
 * the picture row by row or in whole passes, then turn it by its EXIF orientation. libpng and
 * libjpeg report fatal errors through callbacks that must not return, so those jump back into the
 * decoder, which frees the library's state and writes the error line.
 */
#include "tools/make/image_reader.h"

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>
#include <libexif/exif-data.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/media_files/media_files.h"

namespace tools {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Returns true when the picture must be refused, with `error` filled in. The sides come as 64-bit
// numbers, so the product of two 32-bit header fields cannot wrap: 8000 x 8000 is exactly
// 64,000,000 and passes, 8001 x 8000 does not.
bool TooLarge(uint64_t width, uint64_t height, const std::string& name, std::string& error) {
  // An empty side is tested first, because its product of 0 would pass the limit below.
  if (width == 0 || height == 0) {
    error = name + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels; it has nothing to show";
    return true;
  }
  if (width * height <= kMaxImagePixels) return false;
  error = name + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels; the largest read is " + std::to_string(kMaxImagePixels / 1'000'000) +
          " million pixels: scale it down first";
  return true;
}

// Alpha over black: what shows through a transparent part is the show's black.
void LayOverBlack(const uint8_t* rgba, size_t pixels, uint8_t* rgb) {
  for (size_t i = 0; i < pixels; ++i, rgba += 4, rgb += 3) {
    // Adding 127 before dividing by 255 rounds to the nearest: a value of 200 at alpha 128 gives
    // (25600 + 127) / 255 = 100. Opaque pixels skip the division and come out the same.
    const unsigned alpha = rgba[3];
    for (int c = 0; c < 3; ++c)
      rgb[c] = alpha == 255 ? rgba[c] : static_cast<uint8_t>((rgba[c] * alpha + 127) / 255);
  }
}

// The read position in the bytes, handed to libpng as its I/O pointer. It only refers to the
// bytes, so they must outlive the decoding.
struct PngSource {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
};

// Where PngError leaves its message and where it jumps. The text is copied into a fixed buffer, so
// it can still be read after the jump has unwound libpng's calls.
struct PngFailure {
  std::jmp_buf jump;
  char message[200] = "";
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // `at` never passes the size, so the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when all `count` bytes are there.
  if (source->bytes.size() - source->at < count) png_error(png, "the file is cut short");
  std::memcpy(out, source->bytes.data() + source->at, count);
  source->at += count;
}

// libpng requires that its error handler never return. The jump lands at the setjmp in DecodePng,
// which must still be running; a message over 199 characters is cut.
void PngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  std::longjmp(failure->jump, 1);
}

// Given to libpng so that its default handler does not print warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// EXIF orientation 1..8, 1 (as stored) when the file says nothing.
int ExifOrientation(const uint8_t* data, size_t size) {
  ExifData* exif = exif_data_new_from_data(data, static_cast<unsigned>(size));
  if (!exif) return 1;
  int orientation = 1;
  if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION)) {
    // Only a single 16-bit value is read, so exif_get_short finds the two bytes it needs. They are
    // in the byte order the EXIF block declares, which differs from file to file.
    if (entry->format == EXIF_FORMAT_SHORT && entry->components == 1)
      orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
  }
  // The entry belongs to the EXIF data, so its value must be fetched before this releases it.
  exif_data_unref(exif);
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Turns the stored pixels so that they stand as the camera saw them.
void Orient(RgbImage& image, int orientation) {
  if (orientation == 1) return;
  // Orientations 5 to 8 exchange rows and columns, so width and height change places.
  const bool swap = orientation >= 5;
  const int w = image.width, h = image.height;
  RgbImage turned;
  turned.width = swap ? h : w;
  turned.height = swap ? w : h;
  turned.rgb.resize(image.rgb.size());
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x) {
      // Each turned pixel (x, y) looks up the stored pixel (sx, sy) it comes from. With
      // orientation 6 a stored 4 x 2 picture becomes 2 x 4: its top left pixel is taken from
      // stored (0, 1), the bottom left, which is a quarter turn clockwise.
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
      }
      std::memcpy(&turned.rgb[(static_cast<size_t>(y) * turned.width + x) * 3],
                  &image.rgb[(static_cast<size_t>(sy) * w + sx) * 3], 3);
    }
  // The turned copy is built apart and moved in at the end, since pixels written in place would
  // overwrite ones still to be read. Both copies are in memory until then.
  image = std::move(turned);
}

uint32_t BigEndian32(const uint8_t* bytes) {
  // Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would reach the
  // sign bit of an int.
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// Every chunk's declared length against what the file holds after it, before libpng reads
// any: libpng allocates what a chunk declares before it reads it, so a few bytes that claim
// gigabytes would take gigabytes first. Empty when every chunk up to IEND fits.
std::string WhyChunksDoNotFit(const std::vector<uint8_t>& bytes) {
  constexpr size_t kDeclaration = 8, kChecksum = 4;  // length and type before, checksum after
  for (size_t at = sizeof kPngSignature; at < bytes.size();) {
    if (bytes.size() - at < kDeclaration) return "the file is cut short";
    const uint32_t length = BigEndian32(&bytes[at]);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const size_t remaining = bytes.size() - at - kDeclaration;
    // The sum is made in 64 bits: a declared length of 0xFFFFFFFF plus 4 would wrap to 3 in 32
    // bits and seem to fit.
    if (uint64_t{length} + kChecksum > remaining)
      return "the file is cut short: a chunk declares " + std::to_string(length) + " bytes where " +
             std::to_string(remaining) + " remain";
    // Whatever follows IEND is not looked at.
    if (type == "IEND") return {};
    // The test above proved that this step stays within the file, so `at` never passes the size
    // and the subtractions above cannot wrap.
    at += kDeclaration + length + kChecksum;
  }
  return "the file is cut short";
}

bool DecodePng(const std::vector<uint8_t>& bytes, const std::string& name, RgbImage& image,
               std::string& error) {
  const std::string unfit = WhyChunksDoNotFit(bytes);
  if (!unfit.empty()) {
    error = name + ": not a readable PNG: " + unfit;
    return false;
  }
  PngSource source{bytes};
  PngFailure failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // `info` is null when either of the two creations failed, so one test covers both.
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = name + ": out of memory reading the PNG";
    return false;
  }
  // Declared ahead of the setjmp, so that a jump back does not skip their destruction.
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  // Every png_error raised below comes back here with a nonzero result. An `error` already set, as
  // by TooLarge, is kept in place of libpng's message.
  if (setjmp(failure.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error.empty()) error = name + ": not a readable PNG: " + failure.message;
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  // Raises libpng's own limits on each side to the largest a PNG may have, so that TooLarge alone
  // decides, by the number of pixels. A strip of 2,000,000 x 10 is thus read.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  // Text, colour profiles and EXIF blocks, inflated too, come far smaller than this.
  png_set_chunk_malloc_max(png, png_alloc_size_t{16} << 20);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Failing through png_error reuses the one clean-up path above; its text is not shown, because
  // TooLarge has already set `error`.
  if (TooLarge(width, height, name, error)) png_error(png, "too large");
  // A PNG's eXIf chunk is the bare TIFF block; libexif reads it behind the JPEG's header.
  int orientation = 1;
  png_uint_32 exif_bytes = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &exif_bytes, &exif) && exif) {
    // No libpng call is made while this block lives, so no jump can pass over its destructor.
    std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), exif, exif + exif_bytes);
    orientation = ExifOrientation(block.data(), block.size());
  }
  // Every kind of PNG to 8-bit RGBA: palettes and grey expanded, 16 bits cut to 8.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds an opaque alpha only where the picture has none, so every pixel has the four bytes that
  // the buffer sizes and LayOverBlack count on.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // An interlaced picture comes in seven passes over the whole; any other a row at a time, so
  // that a large one is never held twice.
  const bool interlaced = png_set_interlace_handling(png) > 1;
  // Must come after all the conversions above are chosen: it settles the row layout that the reads
  // below deliver.
  png_read_update_info(png, info);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(static_cast<size_t>(width) * height * 3);
  // A 100 x 50 picture needs 400 bytes here for its single row, or 20,000 when interlaced.
  rgba.resize(static_cast<size_t>(width) * (interlaced ? height : 1) * 4);
  if (interlaced) {
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
      rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    LayOverBlack(rgba.data(), static_cast<size_t>(width) * height, image.rgb.data());
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, rgba.data(), nullptr);
      LayOverBlack(rgba.data(), width, image.rgb.data() + static_cast<size_t>(y) * width * 3);
    }
  }
  // Reads on through IEND, so an error after the pixels still fails the picture.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  Orient(image, orientation);
  return true;
}

// `manager` must stay the first member: the callbacks get a pointer to it from libjpeg and cast
// that to the whole struct.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool cut_short = false;
};

// libjpeg expects error_exit not to return. The message is formatted after the jump, from what
// libjpeg left in the manager.
void JpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// A warning is kept quiet, but data that ends too soon makes the picture unusable.
void JpegMessage(j_common_ptr info, int level) {
  // Warnings have level -1, trace messages 0 and up. After this warning libjpeg carries on with
  // made-up data, so the flag is only noted here and DecodeJpeg tests it at the end.
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  if (level < 0 && failure->manager.msg_code == JWRN_JPEG_EOF) failure->cut_short = true;
}

// CMYK as the naive printer's model has it: each ink takes its share of the light. Adobe's
// programs store every ink inverted (255 is no ink) and say so with their marker.
void InksToRgb(const uint8_t* cmyk, size_t pixels, bool inverted, uint8_t* rgb) {
  for (size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
    const auto light = [inverted](uint8_t ink) { return inverted ? ink : 255u - ink; };
    // Black dims all three colours alike. With inks not inverted, 55 of cyan and 55 of black each
    // leave 200 of light, and red becomes (200 * 200 + 127) / 255 = 157.
    const unsigned black = light(cmyk[3]);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>((light(cmyk[c]) * black + 127) / 255);
  }
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, const std::string& name,
                const ImageRequest& request, RgbImage& image, std::string& error) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  // Fills in libjpeg's default handlers, so the two replacements must follow it; all of this
  // precedes jpeg_create_decompress, which may already report errors.
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegError;
  failure.manager.emit_message = JpegMessage;
  if (setjmp(failure.jump)) {
    char message[JMSG_LENGTH_MAX];
    failure.manager.format_message(reinterpret_cast<j_common_ptr>(&info), message);
    jpeg_destroy_decompress(&info);
    if (error.empty()) error = name + ": not a readable JPEG: " + message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // Must be asked for before the header is read, or the APP1 markers, where EXIF lies, are
  // dropped. The limit is above what a marker's 16-bit length can declare, so none is cut.
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (TooLarge(info.image_width, info.image_height, name, error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  int orientation = 1;
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next)
    if (marker->marker == JPEG_APP0 + 1)
      orientation = ExifOrientation(marker->data, marker->data_length);
  const bool swap = orientation >= 5;
  // The wanted size is meant for the upright picture, so the stored sides are exchanged before
  // they are compared with it.
  const unsigned across = swap ? info.image_height : info.image_width;
  const unsigned down = swap ? info.image_width : info.image_height;
  unsigned denominator = 1;
  // Halves on while the next size still covers the wanted one. For 4000 x 3000 and a wanted 640 x
  // 400, 1000 x 750 at 1/4 is enough, but 1/8 would be 500 across, so the denominator stops at 4.
  // A picture smaller than wanted stays at full size.
  while (denominator < 8 &&
         across / (denominator * 2) >= static_cast<unsigned>(request.wanted_width) &&
         down / (denominator * 2) >= static_cast<unsigned>(request.wanted_height))
    denominator *= 2;
  info.scale_num = 1;
  info.scale_denom = denominator;
  // libjpeg turns YCCK into CMYK, but either into RGB only through us.
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  // The scaled size, which is set once decompression has started; the header's size would be too
  // large for a reduced picture.
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  std::vector<uint8_t> ink_row(inks ? static_cast<size_t>(image.width) * 4 : 0);
  while (info.output_scanline < info.output_height) {
    // The target row is worked out before the read, because jpeg_read_scanlines advances
    // output_scanline. RGB rows are decoded straight into the picture.
    uint8_t* rgb = image.rgb.data() + static_cast<size_t>(info.output_scanline) * image.width * 3;
    JSAMPROW row = inks ? ink_row.data() : rgb;
    jpeg_read_scanlines(&info, &row, 1);
    if (inks)
      InksToRgb(ink_row.data(), static_cast<size_t>(image.width), info.saw_Adobe_marker, rgb);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Tested after the finish, since the data may also run out while libjpeg looks for the end
  // marker.
  if (failure.cut_short) {
    error = name + ": the JPEG is cut short";
    return false;
  }
  Orient(image, orientation);
  return true;
}

}  // namespace

// Goes by the content, so a wrong file extension does no harm. After a false return `image` may
// hold part of a picture and must not be used.
bool DecodeImage(const std::vector<uint8_t>& bytes, const std::string& name,
                 const ImageRequest& request, RgbImage& image, std::string& error) {
  image = RgbImage{};
  if (bytes.empty()) {
    error = name + ": the file is empty";
    return false;
  }
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
    return DecodePng(bytes, name, image, error);
  // The start-of-image marker, FF D8, and the FF that begins the next marker.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return DecodeJpeg(bytes, name, request, image, error);
  error = name + ": not a PNG or JPEG picture";
  return false;
}

// The path serves as the name in the error line. Nothing is decoded when the read fails.
bool ReadImage(const std::string& path, const ImageRequest& request, RgbImage& image,
               std::string& error) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(path, bytes, error) && DecodeImage(bytes, path, request, image, error);
}

}  // namespace tools
