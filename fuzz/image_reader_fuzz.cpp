// libFuzzer target: any file handed in as a picture, PNG, JPEG or neither, read as vgashow-make
// reads it, then fitted to the screen. Reading must end in a picture or one line of error,
// within the pixel limit, whatever the bytes say.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/make/image_reader.h"
#include "tools/make/picture_fit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  tools::RgbImage image;
  std::string error;
  if (tools::DecodeImage(bytes, "fuzz", {}, image, error) &&
      static_cast<uint64_t>(image.width) * image.height <= 1'000'000)
    tools::FitPicture(image, tools::FitMode::kContain, {});
  return 0;
}
