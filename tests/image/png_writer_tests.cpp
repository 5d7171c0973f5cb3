#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "image/png_writer.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(WriteIndexedPng, KeepsThePixelsAndThePalette) {
  support::ScratchDirectory directory;
  std::vector<uint8_t> pixels(320 * 200);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 256);
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5 % 256);
  const std::string path = directory.File("frame.png");
  ASSERT_TRUE(image::WriteIndexedPng(path, pixels.data(), 320, 200, palette.data(), true));

  const support::PngPicture png = support::ReadPng(path);
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.pixels, pixels);
  ASSERT_EQ(png.palette.size(), 256u);
  for (int entry = 0; entry < 256; ++entry) {
    EXPECT_EQ(png.palette[entry].red, palette[entry * 3]) << entry;
    EXPECT_EQ(png.palette[entry].green, palette[entry * 3 + 1]) << entry;
    EXPECT_EQ(png.palette[entry].blue, palette[entry * 3 + 2]) << entry;
  }
  ASSERT_TRUE(png.has_phys);
  EXPECT_EQ(png.phys_x * 5, png.phys_y * 6) << "pixels 5 wide to 6 tall";
}

TEST(WriteIndexedPng, WithoutTheAspectThereIsNoPhysChunk) {
  support::ScratchDirectory directory;
  const std::vector<uint8_t> pixels(4 * 2, 1), dac(768, 63);
  const std::string path = directory.File("small.png");
  ASSERT_TRUE(image::WriteIndexedPng(path, pixels.data(), 4, 2, dac.data(), false));
  EXPECT_FALSE(support::ReadPng(path).has_phys);
}

TEST(WriteRgbPng, KeepsTheColours) {
  support::ScratchDirectory directory;
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
  const std::string path = directory.File("rgb.png");
  ASSERT_TRUE(image::WriteRgbPng(path, rgb.data(), 2, 2));
  const support::PngPicture png = support::ReadPng(path);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(png.pixels, rgb);
}

TEST(WriteIndexedPng, AnUnwritablePathGivesFalse) {
  support::ScratchDirectory directory;
  const std::vector<uint8_t> pixels(4, 0), dac(768, 0);
  EXPECT_FALSE(image::WriteIndexedPng(directory.File("no/such/dir/x.png"), pixels.data(), 2, 2,
                                      dac.data(), true));
}

}  // namespace
