/*
 * Checks a picture's byte count against its own header before sizing the output, then flattens
 * RGBA to packed RGB. The image request is ignored, and `image` stays untouched on failure.
 */
#include "frontends/web/browser_pictures.h"

#include "tools/make/image_reader.h"
#include "tools/media_files/media_files.h"

namespace tools {

namespace {

uint32_t Little32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

bool ReadImage(const std::string& path, const ImageRequest&, RgbImage& image, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  // A file too short for the header gets zero sizes, which the test below rejects.
  const uint64_t width = bytes.size() >= 8 ? Little32(bytes.data()) : 0;
  const uint64_t height = bytes.size() >= 8 ? Little32(bytes.data() + 4) : 0;
  // Two 32-bit sizes cannot overflow the 64-bit product, and the pixel limit comes before the
  // multiplication by 4.
  if (width == 0 || height == 0 || width * height > kMaxImagePixels ||
      bytes.size() != frontends::kBrowserPictureHeader + width * height * 4) {
    error = path + ": the browser's decoding of the picture did not arrive whole; choose it again";
    return false;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(width * height * 3);
  const uint8_t* rgba = bytes.data() + frontends::kBrowserPictureHeader;
  uint8_t* rgb = image.rgb.data();
  // Alpha over black, rounded as vgashow-make lays it.
  for (uint64_t i = 0; i < width * height; ++i, rgba += 4, rgb += 3) {
    // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101.
    const unsigned alpha = rgba[3];
    for (int c = 0; c < 3; ++c)
      rgb[c] = alpha == 255 ? rgba[c] : static_cast<uint8_t>((rgba[c] * alpha + 127) / 255);
  }
  return true;
}

}  // namespace tools
