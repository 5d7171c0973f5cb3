// Pictures of every kind read alike, turned as their EXIF says, and fitted to the screen as
// it is displayed.
#include <gtest/gtest.h>
#include <png.h>

#include "tests/support/scratch_directory.h"
#include "tests/tools/make/test_pictures.h"
#include "tools/make/image_reader.h"
#include "tools/make/picture_fit.h"

namespace {

// A 6 x 4 PNG of the given kind whose pixel (x, y) is grey 40 x + 10 y, or a colour of it.
std::string WritePng(const support::ScratchDirectory& scratch, const std::string& name,
                     int color_type, int bit_depth, bool interlaced) {
  const std::string path = scratch.File(name);
  FILE* out = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  const int w = 6, h = 4;
  png_set_IHDR(png, info, w, h, bit_depth, color_type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(256);
  // A grey ramp in which entry i is grey i, so the same pixel value serves as a palette index and
  // as a grey level.
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(i), static_cast<png_byte>(i)};
  // The palette has to be set before png_write_info, which writes it out ahead of the image data.
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 256);
  png_write_info(png, info);
  // libpng works out the channels from the colour type: 1 for grey or palette, 2 for grey with
  // alpha, 3 for RGB and 4 for RGBA.
  const int channels = png_get_channels(png, info), bytes = bit_depth / 8;
  std::vector<png_byte> row(static_cast<size_t>(w) * channels * bytes);
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        // Alpha, the last channel where there is one, is fully opaque, so the expected colours do
        // not depend on a background. The other values end at 40 * 5 + 10 * 3 = 230 and fit in a
        // byte.
        const int value =
            (color_type & PNG_COLOR_MASK_ALPHA) && c == channels - 1 ? 255 : 40 * x + 10 * y;
        // A 16-bit sample gets the same byte twice: 230 becomes 0xE6E6, which is 230 * 257 and so
        // comes down to exactly 230 in 8 bits.
        for (int b = 0; b < bytes; ++b)
          row[(x * channels + c) * bytes + b] = static_cast<png_byte>(value);
      }
    // Each row is kept as a copy, since an interlaced image is written in several passes over all
    // of its rows.
    rows.push_back(row);
  }
  std::vector<png_bytep> pointers;
  // Taken by reference, because a pointer into a copy of the row would dangle once the loop moves
  // on.
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  return path;
}

TEST(ImageReading, EveryKindOfPngGivesTheSameRgb) {
  const support::ScratchDirectory scratch;
  const struct {
    const char* name;
    int color_type, bit_depth;
    bool interlaced;
  } kinds[] = {{"grey.png", PNG_COLOR_TYPE_GRAY, 8, false},
               {"grey16.png", PNG_COLOR_TYPE_GRAY, 16, true},
               {"palette.png", PNG_COLOR_TYPE_PALETTE, 8, false},
               {"rgb16.png", PNG_COLOR_TYPE_RGB, 16, false},
               {"grey_alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true},
               {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    tools::RgbImage image;
    std::string error;
    ASSERT_TRUE(tools::ReadImage(
        WritePng(scratch, kind.name, kind.color_type, kind.bit_depth, kind.interlaced), {}, image,
        error))
        << error;
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 4);
    // One formula serves all kinds: grey and palette pictures must come out with three equal
    // channels, just like the RGB ones.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(image.rgb[(y * 6 + x) * 3 + c], 40 * x + 10 * y);
  }
}

TEST(ImageReading, JpegsStandAsTheirExifSaysAndLargeOnesAreReadSmaller) {
  const support::ScratchDirectory scratch;
  // Left half black, right half white, 80 x 40.
  std::vector<uint8_t> rgb(80 * 40 * 3);
  // The vector starts out all zero, which is black, so only columns 40 to 79 need writing.
  for (int y = 0; y < 40; ++y)
    for (int x = 40; x < 80; ++x)
      for (int c = 0; c < 3; ++c) rgb[(y * 80 + x) * 3 + c] = 255;
  const struct {
    int orientation, width, height;
    bool white_at_top_left;
  } cases[] = {{1, 80, 40, false}, {3, 80, 40, true}, {6, 40, 80, false}, {8, 40, 80, true}};
  // Orientation 3 is a half turn, which brings the white half to the left. Under 6, a quarter turn
  // clockwise, the black left side becomes the top; under 8, a quarter turn the other way, the
  // white right side does. Both quarter turns swap width and height.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string path = scratch.File("o" + std::to_string(c.orientation) + ".jpg");
    ASSERT_TRUE(support::WriteJpeg(path, rgb, 80, 40, c.orientation));
    tools::RgbImage image;
    std::string error;
    // The size passed is well above 80 x 40, so these small pictures are expected at their full
    // size.
    ASSERT_TRUE(tools::ReadImage(path, {1000, 1000}, image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // JPEG is lossy, so the corner is judged as dark or light and not by an exact value.
    EXPECT_EQ(image.rgb[0] > 128, c.white_at_top_left);
  }
  const std::string large = scratch.File("large.jpg");
  ASSERT_TRUE(support::WriteJpeg(large, support::PhotoLike(4000, 3000, 3), 4000, 3000));
  tools::RgbImage image;
  std::string error;
  ASSERT_TRUE(tools::ReadImage(large, {}, image, error)) << error;
  // A quarter of 4000 x 3000 each way, which keeps the 4:3 shape.
  EXPECT_EQ(image.width, 1000);
  EXPECT_EQ(image.height, 750);
}

// Print shops' pictures come in inks; each is read as the colours it prints.
TEST(ImageReading, CmykAndYcckJpegsGiveTheColoursTheirInksPrint) {
  const support::ScratchDirectory scratch;
  // Four flat squares of 16 x 16: red, olive, a mid grey and a pale blue.
  const uint8_t colours[4][3] = {{220, 30, 40}, {128, 128, 0}, {100, 100, 100}, {170, 200, 250}};
  std::vector<uint8_t> rgb(64 * 16 * 3);
  // x / 16 picks the square. Squares of 16 pixels line up with JPEG's 8 x 8 blocks, so no block
  // straddles two colours and blurs them.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 3; ++c) rgb[(y * 64 + x) * 3 + c] = colours[x / 16][c];
  const struct {
    const char* name;
    support::JpegInks inks;
  } cases[] = {{"cmyk.jpg", support::JpegInks::kCmyk},
               {"adobe-cmyk.jpg", support::JpegInks::kAdobeCmyk},
               {"adobe-ycck.jpg", support::JpegInks::kAdobeYcck}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch.File(c.name);
    ASSERT_TRUE(support::WriteInkJpeg(path, rgb, 64, 16, c.inks));
    tools::RgbImage image;
    std::string error;
    ASSERT_TRUE(tools::ReadImage(path, {64, 16}, image, error)) << error;
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 16);
    // Samples the middle of each square, row 8 and columns 8, 24, 40 and 56. The tolerance of 6
    // leaves room for the loss in compression and in converting between inks and RGB.
    for (int square = 0; square < 4; ++square)
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(image.rgb[(8 * 64 + square * 16 + 8) * 3 + channel], colours[square][channel],
                    6)
            << "square " << square << ", channel " << channel;
  }
}

// A 44-byte PNG whose chunk after the header declares nearly 2 GiB: libpng would set aside
// what the chunk declares before finding the file too short, so every chunk is measured
// against the bytes after it first.
TEST(ImageReading, AChunkLongerThanTheFileIsRefusedBeforeItIsRead) {
  const support::ScratchDirectory scratch;
  // A sound file gives a real header to build on and, at the end, the proof that it is accepted
  // whole.
  const std::string good = WritePng(scratch, "good.png", PNG_COLOR_TYPE_RGB, 8, false);
  std::vector<uint8_t> bytes;
  std::string error;
  {
    std::FILE* in = std::fopen(good.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
  }
  // 8 bytes of signature, then 25 of IHDR: length 4, type 4, data 13 and checksum 4.
  const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 33);  // signature and IHDR
  // Text, a compressed colour profile, image data and a private type: the length check must not
  // depend on what the chunk is for.
  for (const char* type : {"tEXt", "zTXt", "iCCP", "IDAT", "prVt"}) {
    SCOPED_TRACE(type);
    std::vector<uint8_t> png = header;
    // PNG lengths are big-endian, so this is 0x7FFFFFF0 or 2147483632, just under the format's
    // limit of 2^31 - 1: the length itself is legal and only the file's size shows it to be wrong.
    for (uint8_t b : {0x7F, 0xFF, 0xFF, 0xF0}) png.push_back(b);
    png.insert(png.end(), type, type + 4);
    // The 3 bytes that the message counts as remaining; 33 + 4 + 4 + 3 gives the 44 checked below.
    png.insert(png.end(), {'a', 'b', 'c'});
    ASSERT_EQ(png.size(), 44u);
    tools::RgbImage image;
    EXPECT_FALSE(tools::DecodeImage(png, "big.png", {}, image, error));
    EXPECT_EQ(error,
              "big.png: not a readable PNG: the file is cut short: a chunk declares 2147483632 "
              "bytes where 3 remain");
  }
  // The file's own last chunk, cut by a byte, is measured the same way.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  tools::RgbImage image;
  EXPECT_FALSE(tools::DecodeImage(cut, "cut.png", {}, image, error));
  EXPECT_EQ(error.rfind("cut.png: not a readable PNG: the file is cut short", 0), 0u) << error;
  // The same bytes uncut are read without complaint, so the refusal above comes from the missing
  // byte alone.
  EXPECT_TRUE(tools::DecodeImage(bytes, "good.png", {}, image, error)) << error;
}

TEST(ImageReading, APngStandsAsItsExifChunkSays) {
  const support::ScratchDirectory scratch;
  const std::string path = scratch.File("turned.png");
  FILE* out = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, 8, 4, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A little-endian TIFF block with one entry: Orientation 6, turned a quarter clockwise.
  png_byte exif[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3,
                     0,   1,   0,  0, 0, 6, 0, 0, 0, 0, 0,    0,    0};
  // Has to come before png_write_info, which writes the eXIf chunk. The 26 bytes are an 8-byte
  // TIFF header pointing to offset 8, an entry count of 1, the 12-byte entry (tag 0x0112, type 3
  // for a 16-bit value, count 1, value 6) and a zero offset for no further directory.
  png_set_eXIf_1(png, info, sizeof exif, exif);
  png_write_info(png, info);
  png_byte row[8] = {0, 0, 0, 0, 255, 255, 255, 255};  // left half black, right half white
  // The same row four times makes the stored picture 8 wide and 4 high.
  for (int y = 0; y < 4; ++y) png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  tools::RgbImage image;
  std::string error;
  ASSERT_TRUE(tools::ReadImage(path, {}, image, error)) << error;
  // The quarter turn swaps the stored 8 x 4 to 4 x 8, and the left side becomes the top.
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 8);
  EXPECT_EQ(image.rgb[0], 0);              // the black half on top
  EXPECT_EQ(image.rgb[(7 * 4) * 3], 255);  // the white half below
}

// The screen pixels of the picture's extent: rows and columns that are not all black.
void Extent(const std::vector<uint8_t>& screen, int& columns, int& rows) {
  // Looks at the red channel alone, which will do for the grey test pictures. It counts lit rows
  // and columns without checking that they adjoin or where they start.
  columns = rows = 0;
  for (int y = 0; y < 200; ++y) {
    bool any = false;
    for (int x = 0; x < 320; ++x) any |= screen[(y * 320 + x) * 3] != 0;
    // A bool adds 1 or 0, so a row counts once however many of its pixels are lit.
    rows += any;
  }
  for (int x = 0; x < 320; ++x) {
    bool any = false;
    for (int y = 0; y < 200; ++y) any |= screen[(y * 320 + x) * 3] != 0;
    columns += any;
  }
}

TEST(PictureFit, TheScreenIsFourByThreeWithFiveBySixPixels) {
  // Grey 200 throughout, so that every pixel the picture covers differs from the black around it.
  tools::RgbImage square{300, 300, std::vector<uint8_t>(300 * 300 * 3, 200)};
  tools::RgbImage four_by_three{400, 300, std::vector<uint8_t>(400 * 300 * 3, 200)};
  const struct {
    const tools::RgbImage* image;
    tools::FitMode mode;
    int columns, rows;
  } cases[] = {
      {&four_by_three, tools::FitMode::kContain, 320, 200},
      // A square on a 4:3 screen is 3/4 of its width: 240 columns, all 200 rows.
      {&square, tools::FitMode::kContain, 240, 200},
      {&square, tools::FitMode::kCover, 320, 200},
      {&square, tools::FitMode::kStretch, 320, 200},
  };
  // With pixels 5 wide and 6 high the screen measures 320 * 5 = 1600 by 200 * 6 = 1200, which is
  // 4:3. So the 4:3 picture fills it even when contained, while the square fills it only when
  // cropped or stretched.
  for (const auto& c : cases) {
    int columns, rows;
    Extent(tools::FitPicture(*c.image, c.mode, {}), columns, rows);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
  }
  int columns, rows;
  // Stretched into an area of 318 x 141 instead of the whole screen; what lies outside must stay
  // black, or Extent would count more.
  Extent(tools::FitPicture(four_by_three, tools::FitMode::kStretch, {0, 0, 318, 141}), columns,
         rows);
  EXPECT_EQ(columns, 318);
  EXPECT_EQ(rows, 141);
}

}  // namespace
