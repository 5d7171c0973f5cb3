#include "gfx/frame_buffers.h"
#include "gfx/texture_length.h"
#include "gfx/textured_line.h"
#include "gfx/textured_quad.h"
#include "gfx/textured_trapezoid.h"
#include "gfx/trace_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gfx/frame_comparison.h"

namespace gfx {
namespace {

constexpr uint8_t kBlank = 255;

// The shell's buffers at their exact sizes: a DecodeBuffer whose Picture tells rows and columns
// apart (never kBlank), and a blank WorkFrame.
class TexturedFillsTest : public testing::Test {
 protected:
  TexturedFillsTest() : decode_buffer_(kDecodeBufferBytes, 0), work_frame_(kFrameBytes, kBlank) {
    DecodeBuffer = decode_buffer_.data();
    WorkFrame = work_frame_.data();
    for (int row = 0; row < 200; ++row) {
      for (int column = 0; column < 320; ++column)
        Picture()[row * 320 + column] = Texel(row, column);
    }
    expected_ = work_frame_;
    TextureLength = kTextureLengthAfterFills;
  }
  ~TexturedFillsTest() override {
    DecodeBuffer = nullptr;
    WorkFrame = nullptr;
    TextureLength = kTextureLengthAfterFills;
  }

  static constexpr uint16_t kTextureLengthAfterFills = 158;

  static uint8_t Texel(int row, int column) {
    return static_cast<uint8_t>((column + 7 * row) % 251);
  }

  // What DrawTexturedLine draws with the given length, onto the expected frame.
  void ExpectLine(uint16_t length, int texture_row, EdgePoint from, EdgePoint to) {
    const uint16_t saved = TextureLength;
    TextureLength = length;
    DrawTexturedLine(static_cast<uint16_t>(texture_row * 320), from.x, from.y, to.x, to.y,
                     expected_.data(), Picture());
    TextureLength = saved;
  }

  void ExpectFrame() { EXPECT_EQ(FrameDifferences(work_frame_, expected_), ""); }

  std::vector<uint8_t> decode_buffer_;
  std::vector<uint8_t> work_frame_;
  std::vector<uint8_t> expected_;
};

std::vector<EdgePoint> Trace(EdgePoint from, EdgePoint to) {
  std::vector<EdgePoint> points(400);
  uint16_t count = 0;
  TraceLine(from.x, from.y, to.x, to.y, points.data(), 400, count);
  points.resize(count > 250 ? 250 : count);
  return points;
}

struct QuadCase {
  const char* name;
  EdgePoint p1, p2, p3, p4;
  uint16_t texture_rows;
  // What the fill should work out.
  size_t left_points, right_points;
  uint16_t row_step, partner_step;
};

class TexturedQuads : public TexturedFillsTest, public testing::WithParamInterface<QuadCase> {};

// Line i joins the left-list point to the right-list point: one list walked point by point
// (the left one only when it is longer), the other at entry floor(i x partner step / 100);
// its texture row is floor(i x row step / 200).
TEST_P(TexturedQuads, DrawOneLinePerPointOfTheLongerEdge) {
  const QuadCase& c = GetParam();
  const auto left = Trace(c.p1, c.p4);
  const auto right = Trace(c.p2, c.p3);
  ASSERT_EQ(left.size(), c.left_points);
  ASSERT_EQ(right.size(), c.right_points);
  const bool walk_left = left.size() > right.size();
  const size_t n = walk_left ? left.size() : right.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t partner = i * c.partner_step / 100;
    const EdgePoint& from = walk_left ? left[i] : left[partner];
    const EdgePoint& to = walk_left ? right[partner] : right[i];
    ExpectLine(158, static_cast<int>(i * c.row_step / 200), from, to);
  }
  FillTexturedQuad(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y, c.texture_rows,
                   158);
  ExpectFrame();
}

INSTANTIATE_TEST_SUITE_P(
    Quads, TexturedQuads,
    testing::Values(
        QuadCase{
            "LeftEdgeLonger", {100, 50}, {200, 50}, {200, 60}, {100, 70}, 197, 21, 11, 1876, 52},
        QuadCase{
            "RightEdgeLonger", {100, 50}, {200, 50}, {200, 70}, {100, 60}, 197, 11, 21, 1876, 52},
        // Equal counts: entry i pairs with entry i.
        QuadCase{"EqualEdges", {50, 20}, {150, 30}, {150, 60}, {50, 50}, 197, 31, 31, 1270, 100},
        // P1 = P4 and P2 = P3: the one line P1-P2, with texture row 0.
        QuadCase{"CollapsedEdges",
                 {100, 100},
                 {150, 100},
                 {150, 100},
                 {100, 100},
                 197,
                 1,
                 1,
                 39400,
                 100},
        // A corner at x = 320 loses the line that ends there, and only that line.
        QuadCase{"OneCornerOffTheScreen",
                 {100, 50},
                 {320, 50},
                 {200, 60},
                 {100, 70},
                 197,
                 21,
                 121,
                 325,
                 17},
        QuadCase{
            "EdgeOffTheScreen", {100, 50}, {320, 50}, {320, 60}, {100, 70}, 197, 21, 11, 1876, 52},
        // Edges of more than 250 points keep their first 250.
        QuadCase{"EdgesLongerThanTheLists",
                 {10, 10},
                 {10, 20},
                 {300, 22},
                 {300, 12},
                 197,
                 250,
                 250,
                 157,
                 100}),
    [](const testing::TestParamInfo<QuadCase>& info) { return info.param.name; });

// The plate's example quad, line by line: texture rows 0, 9, 18, 28, 37, ... 187, and line i
// from (100, 50 + i) to (200, 50 + floor(52 i / 100)).
TEST_F(TexturedFillsTest, QuadExampleLineByLine) {
  const int first_rows[] = {0, 9, 18, 28, 37};
  for (int i = 0; i <= 20; ++i) {
    const int row = i * 1876 / 200;
    if (i < 5) {
      EXPECT_EQ(row, first_rows[i]);
    }
    if (i == 20) {
      EXPECT_EQ(row, 187);
    }
    ExpectLine(158, row, {100, static_cast<int16_t>(50 + i)},
               {200, static_cast<int16_t>(50 + 52 * i / 100)});
  }
  FillTexturedQuad(100, 50, 200, 50, 200, 60, 100, 70, 197, 158);
  ExpectFrame();
  // The last line, (100, 70) to (200, 60), is drawn last: its end pixels are its own. Its
  // step is 158 x 64 / 100 = 101, so its last texel is 100 x 101 / 32 = 315.
  EXPECT_EQ(work_frame_[70 * 320 + 100], Texel(187, 0));
  EXPECT_EQ(work_frame_[60 * 320 + 200], Texel(187, 315));
}

TEST_F(TexturedFillsTest, QuadSpreadsTwiceTheTextureLengthAcrossEachLine) {
  FillTexturedQuad(10, 10, 14, 10, 14, 10, 10, 10, 197, 40);
  // One line of major length 4, step 40 x 64 / 4 = 640: t = 0, 20, 40, 60, 80.
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(work_frame_[10 * 320 + 10 + k], Texel(0, 20 * k)) << k;
  EXPECT_EQ(work_frame_[10 * 320 + 15], Texel(0, 81));
}

struct RectangleCase {
  const char* name;
  int16_t left, top, right, bottom;
  uint16_t texture_rows, texture_length;
  int row_step;   // 1/200 of a texture row per screen row
  int span_step;  // 1/128 of a pixel per span pixel
};

class TexturedRectangles : public TexturedFillsTest,
                           public testing::WithParamInterface<RectangleCase> {};

// Row y shows texture row floor(row step x (y - top) / 200); pixel left + k of it the column
// k x span step / 128, and pixel right + 1 the column after the last.
TEST_P(TexturedRectangles, SpreadTheTextureOverEveryRow) {
  const RectangleCase& c = GetParam();
  const int length = c.right - c.left;
  for (int y = c.top; y <= c.bottom; ++y) {
    const int row = c.row_step * (y - c.top) / 200;
    for (int k = 0; k <= length; ++k) {
      expected_[y * 320 + c.left + k] = Texel(row, k * c.span_step / 128);
    }
    expected_[y * 320 + c.right + 1] = Texel(row, length * c.span_step / 128 + 1);
  }
  FillTexturedTrapezoid(c.left, c.top, c.right, c.bottom, c.texture_rows, c.texture_length);
  ExpectFrame();
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, TexturedRectangles,
    testing::Values(
        // The zoom's first step: row y shows picture row y - 40, columns 0 up to 123, 124.
        RectangleCase{"ZoomFirstStep", 95, 40, 220, 160, 120, 62, 200, 126},
        RectangleCase{"ZoomHalfSize", 125, 70, 190, 130, 120, 62, 400, 244},
        RectangleCase{"OneRow", 100, 100, 180, 100, 120, 62, 0, 198},
        RectangleCase{"OnePixel", 0, 0, 0, 0, 120, 62, 0, 0},
        RectangleCase{"WholeScreen", 0, 0, 318, 199, 160, 158, 160, 127}),
    [](const testing::TestParamInfo<RectangleCase>& info) { return info.param.name; });

TEST_F(TexturedFillsTest, RectangleRowsBelowTheScreenAreDropped) {
  FillTexturedTrapezoid(10, 190, 20, 260, 120, 62);
  // Row step 120 x 200 / 70 = 342: rows 190..199 are drawn, from picture rows 0 to 15.
  EXPECT_EQ(work_frame_[190 * 320 + 10], Texel(0, 0));
  EXPECT_EQ(work_frame_[199 * 320 + 10], Texel(342 * 9 / 200, 0));
}

TEST_F(TexturedFillsTest, RectanglesOutsideTheirCallersRangesDrawNothing) {
  struct Case {
    int16_t left, top, right, bottom;
  };
  const Case cases[] = {
      {10, 60, 20, 50},    // top below bottom
      {20, 50, 10, 60},    // right left of left
      {10, -5, 20, 50},    // a negative top is a large unsigned row
      {10, 200, 20, 250},  // every row below the screen
      {-1, 10, 20, 20},   {10, 10, 320, 20},
  };
  for (const Case& c : cases) FillTexturedTrapezoid(c.left, c.top, c.right, c.bottom, 120, 62);
  ExpectFrame();
}

// With texture rows x 200 above 32767 the row step wraps negative and the texture offsets wrap
// in 16 bits; spans whose texels would fall past the Picture are dropped, and no access leaves
// the buffers.
TEST_F(TexturedFillsTest, RectangleWithTooManyTextureRowsStaysInsideTheBuffers) {
  FillTexturedTrapezoid(10, 10, 20, 40, 200, 62);
  EXPECT_EQ(work_frame_[10 * 320 + 10], Texel(0, 0));
  EXPECT_EQ(work_frame_[11 * 320 + 10], kBlank);  // offset -1600 wraps to 63936: too near the end
}

TEST_F(TexturedFillsTest, BothFillsLeaveTextureLength158) {
  const uint16_t before[] = {0, 40, 158, 300};
  for (uint16_t length : before) {
    TextureLength = length;
    FillTexturedQuad(100, 50, 200, 50, 200, 60, 100, 70, 197, 60);
    EXPECT_EQ(TextureLength, 158);
    TextureLength = length;
    FillTexturedTrapezoid(95, 40, 220, 160, 120, 62);
    EXPECT_EQ(TextureLength, 158);
    TextureLength = length;
    FillTexturedTrapezoid(95, 60, 220, 40, 120, 62);  // draws nothing
    EXPECT_EQ(TextureLength, 158);
  }
}

}  // namespace
}  // namespace gfx
