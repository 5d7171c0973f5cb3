// A packed block decoded for the tools, and the contact sheet the preview tool and
// vgashow-make draw of the decoded pictures.
#include "tools/packer/decoded_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/frame_buffers.h"
#include "tools/packer/picture_packer.h"
#include "tools/preview/contact_sheet.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture whose palette entry 1 is white, with one white pixel at (x, y) on black.
Bytes OnePixel(int x, int y) {
  Bytes picture(tools::kUnpackedPictureBytes, 0);
  // Three bytes per palette entry put entry 1 at bytes 3 to 5; 63 is full brightness in the VGA's
  // 6-bit colour.
  picture[3] = picture[4] = picture[5] = 63;
  // The pixels follow the palette row by row: (3, 2) lands 2 * 320 + 3 = 643 bytes after it.
  picture[gfx::kPaletteBytes + y * 320 + x] = 1;
  return picture;
}

TEST(DecodedBlock, DecodesOnItsOwnBuffersAndRefusesABlockLargerThanTheShowReads) {
  const Bytes picture = OnePixel(3, 2);
  Bytes block;
  std::string error;
  ASSERT_TRUE(tools::PackPicture(picture.data(), block, error)) << error;
  // Single bytes are enough, since the test only compares their addresses to see that the
  // decoder's global pointers come back.
  uint8_t show_packed = 0, show_decoded = 0;
  gfx::PackedBuffer = &show_packed;
  gfx::DecodeBuffer = &show_decoded;
  EXPECT_EQ(tools::DecodedBlock(block.data(), block.size()), picture);
  EXPECT_EQ(gfx::PackedBuffer, &show_packed) << "the show's buffers are given back";
  EXPECT_EQ(gfx::DecodeBuffer, &show_decoded);
  // One byte over the packed buffer's size, the smallest block that has to be refused.
  const Bytes too_long(gfx::kPackedBufferBytes + 1, 0);
  EXPECT_TRUE(tools::DecodedBlock(too_long.data(), too_long.size()).empty());
  // The pointers still aim at this test's locals, so they are cleared before those go out of
  // scope.
  gfx::PackedBuffer = gfx::DecodeBuffer = nullptr;
}

TEST(ContactSheet, PlacesEachPictureInItsCellAtTheSizeShown) {
  const std::vector<Bytes> pictures{OnePixel(0, 0), OnePixel(319, 199), OnePixel(160, 100)};
  // The second size scales by 2 across but 2.4 down, so a mix-up of the two scales would show.
  for (const auto& [shown_width, shown_height] : {std::pair{320, 200}, std::pair{640, 480}}) {
    int width = 0, height = 0;
    const Bytes rgb = tools::ContactSheet(pictures, shown_width, shown_height, width, height);
    ASSERT_EQ(width, 2 * shown_width + 3 * tools::kSheetGap);
    ASSERT_EQ(height, 2 * shown_height + 3 * tools::kSheetGap) << "two rows for three";
    // Reads the red byte alone, which is enough for the white, black and grey looked at here.
    const auto at = [&](int x, int y) { return rgb[(static_cast<size_t>(y) * width + x) * 3]; };
    const int gap = tools::kSheetGap;
    const int x_scale = shown_width / 320;
    EXPECT_EQ(at(gap, gap), 255) << "the first picture's white corner, widened from 63";
    // One step diagonally off the white pixel: at 640 x 480 it covers 2 columns and 2.4 rows, so
    // column 2, row 3 of the cell is the first clear of it.
    EXPECT_EQ(at(gap + x_scale, gap + shown_height / 200 + 1), 0);
    EXPECT_EQ(at(2 * gap + 2 * shown_width - 1, gap + shown_height - 1), 255)
        << "the second's far corner, in the second column";
    EXPECT_EQ(at(gap + shown_width / 2, 2 * gap + shown_height + shown_height / 2), 255)
        << "the third's middle, in the second row";
    EXPECT_EQ(at(0, 0), 48) << "the gap is grey";
  }
}

}  // namespace
