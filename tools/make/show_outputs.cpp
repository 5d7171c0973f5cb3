#include "tools/make/show_outputs.h"

#include "image/png_writer.h"
#include "pc/elf_image.h"
#include "pc/screen_view.h"
#include "runtime/program_stream.h"
#include "tools/media_files/media_files.h"
#include "tools/preview/contact_sheet.h"

namespace tools {

namespace {

// 320 x 200 at 5:6 pixels, doubled, is 640 x 480: the pictures as they will be seen.
constexpr int kShownWidth = 640, kShownHeight = 480;
constexpr const char* kContactSheet = "contact_sheet.png";
constexpr const char* kTitleOnPlate = "title_on_plate.png";

// The title as the spinning plate shows it face on, squeezed to about 69 x 69 screen pixels
// and sampled as the plate samples its texture, each pixel drawn 5 x 6 to keep its shape.
constexpr int kPlatePixels = 69, kPlateDrawnWidth = 5, kPlateDrawnHeight = 6;

// The picture comes out 345 x 414, with one sample of the title repeated over each 5 x 6 cell.
std::vector<uint8_t> TitleOnPlate(const std::vector<uint8_t>& title, int& width, int& height) {
  width = kPlatePixels * kPlateDrawnWidth;
  height = kPlatePixels * kPlateDrawnHeight;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The odd numerator over twice the count samples the middle of each cell in whole numbers:
      // cell 0 takes column 2 and cell 68 takes column 317, so neither reaches the picture's edge.
      const int column = (2 * (x / kPlateDrawnWidth) + 1) * 320 / (2 * kPlatePixels);
      const int row = (2 * (y / kPlateDrawnHeight) + 1) * 200 / (2 * kPlatePixels);
      const uint8_t* dac = &title[title[768 + row * 320 + column] * 3];
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = pc::WidenDacValue(dac[c]);
    }
  return rgb;
}

}  // namespace

bool ProgramWithStream(const std::string& program, const std::vector<uint8_t>& stream,
                       std::vector<uint8_t>& bytes, std::string& error) {
  if (!ReadWholeFile(program, bytes, error)) return false;
  // The stream in the program's own section, which strip keeps; after the image only for a
  // program built before it had one.
  const runtime::ProgramStream carried = runtime::LocateProgramStream(program);
  std::string why;
  if (carried.in_section) {
    if (!pc::ReplaceElfSection(bytes, runtime::kStreamSectionName, stream, why)) {
      error = "cannot put the show into a copy of " + program + " (" + why + "); reinstall vgashow";
      return false;
    }
  } else {
    if (carried.start == 0 || carried.start > bytes.size()) {
      error = program + " is not a vgashow program (no ELF image); reinstall vgashow";
      return false;
    }
    bytes.resize(carried.start);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
  }
  return true;
}

std::vector<std::string> PreviewFileNames() {
  std::vector<std::string> names;
  for (const char* picture : kPictureNames) names.push_back(std::string(picture) + ".png");
  names.insert(names.end(), {kContactSheet, kTitleOnPlate});
  return names;
}

std::vector<NamedFile> PreviewFiles(
    const std::array<std::vector<uint8_t>, kShowPictures>& displayed) {
  const std::vector<std::string> names = PreviewFileNames();
  std::vector<NamedFile> files;
  image::PngEncoder encoder;
  for (size_t i = 0; i < kShowPictures; ++i) {
    const uint8_t* palette = displayed[i].data();
    files.push_back({names[i], encoder.EncodeIndexed(palette + 768, 320, 200,
                                                     pc::WidenDacPalette(palette).data(), true)});
  }
  int width, height;
  const std::vector<uint8_t> sheet =
      ContactSheet(displayed, kShownWidth, kShownHeight, width, height);
  files.push_back({kContactSheet, encoder.EncodeRgb(sheet.data(), width, height, false)});
  const std::vector<uint8_t> plate = TitleOnPlate(displayed[0], width, height);
  files.push_back({kTitleOnPlate, encoder.EncodeRgb(plate.data(), width, height, false)});
  return files;
}

}  // namespace tools
