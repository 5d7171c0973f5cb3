#include "gfx/texture_length.h"
#include "gfx/textured_line.h"
#include "gfx/textured_span.h"
#include "gfx/thick_textured_line.h"
#include "gfx/thick_textured_lines.h"
#include "gfx/trace_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/gfx/frame_comparison.h"
#include "tests/gfx/thick_line_model.h"

namespace gfx {
namespace {

constexpr size_t kFrame = 64000;
// Bytes after the destination frame, to see any write past it.
constexpr size_t kGuardBytes = 1024;
constexpr uint8_t kBlank = 255;

// A destination with guard bytes, a source of exactly one frame whose bytes tell their offset
// apart (offset mod 251, never kBlank), and the expected destination built pair by pair.
class TexturedLinesTest : public testing::Test {
 protected:
  TexturedLinesTest() : destination_(kFrame + kGuardBytes, kBlank), source_(kFrame) {
    for (size_t i = 0; i < kFrame; ++i) source_[i] = Texel(i);
    expected_ = destination_;
    TextureLength = 158;
  }
  ~TexturedLinesTest() override { TextureLength = 158; }

  static uint8_t Texel(size_t offset) { return static_cast<uint8_t>(offset % 251); }

  // The pair that a primitive writes at (x, y) from texel offset t; bytes past the frame drop.
  void ExpectPair(int x, int y, size_t t) {
    const size_t at = static_cast<size_t>(y * 320 + x);
    if (at < kFrame) expected_[at] = Texel(t);
    if (at + 1 < kFrame) expected_[at + 1] = Texel(t + 1);
  }

  // The expected frame is the initial one plus the pairs expected so far.
  void ExpectAsBuilt() { EXPECT_EQ(FrameDifferences(destination_, expected_), ""); }

  void Line(uint16_t offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawTexturedLine(offset, x1, y1, x2, y2, destination_.data(), source_.data());
  }
  void Thick(uint16_t offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t length) {
    DrawThickTexturedLine(offset, x1, y1, x2, y2, destination_.data(), source_.data(), length);
  }
  void Span(uint16_t offset, int16_t x1, int16_t x2, int16_t y) {
    DrawTexturedSpan(offset, x1, x2, y, destination_.data(), source_.data());
  }

  std::vector<uint8_t> destination_;
  std::vector<uint8_t> source_;
  std::vector<uint8_t> expected_;
};

struct Ends {
  int16_t x1, y1, x2, y2;
};

TEST_F(TexturedLinesTest, AnyEndOffTheScreenDrawsNothing) {
  const Ends ends[] = {
      {320, 5, 10, 5},   {10, 5, 320, 5},  {-1, 5, 10, 5},   {10, 5, -1, 5},
      {10, 200, 10, 5},  {10, 5, 10, 200}, {10, -1, 10, 5},  {10, 5, 10, -1},
      {-32768, 0, 0, 0}, {0, 0, 32767, 0}, {0, 32767, 0, 0}, {400, 300, 500, 300},
  };
  for (const Ends& e : ends) {
    Line(0, e.x1, e.y1, e.x2, e.y2);
    Thick(0, e.x1, e.y1, e.x2, e.y2, 160);
  }
  struct SpanEnds {
    int16_t x1, x2, y;
  };
  const SpanEnds spans[] = {{10, 320, 5}, {-1, 10, 5},   {-5, -1, 5},     {10, 20, 200},
                            {10, 20, -1}, {0, 32767, 0}, {-32768, 10, 0}, {0, 0, 32767}};
  for (const SpanEnds& e : spans) Span(0, e.x1, e.x2, e.y);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, ASinglePointLineWritesOnePairFromTheTextureOffset) {
  Line(640, 5, 5, 5, 5);
  ExpectPair(5, 5, 640);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, ASinglePointThickLineWritesNothing) {
  Thick(640, 5, 5, 5, 5, 160);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, ASinglePointSpanWritesOnePair) {
  Span(640, 5, 5, 9);
  ExpectPair(5, 9, 640);
  ExpectAsBuilt();
}

struct PairAt {
  int x, y;
  size_t t;
};

struct LineCase {
  const char* name;
  Ends ends;
  std::vector<PairAt> pairs;  // in walk order: later pairs overwrite earlier right pixels
};

class TexturedLineWalks : public TexturedLinesTest, public testing::WithParamInterface<LineCase> {};

// With TextureLength 158 and four steps, the texel offsets are 0, 79, 158, 237 and 316.
TEST_P(TexturedLineWalks, WritesTheseTexelPairsInWalkOrder) {
  const LineCase& c = GetParam();
  const uint16_t row = 3 * 320;
  Line(row, c.ends.x1, c.ends.y1, c.ends.x2, c.ends.y2);
  for (const PairAt& p : c.pairs) ExpectPair(p.x, p.y, row + p.t);
  ExpectAsBuilt();
}

INSTANTIATE_TEST_SUITE_P(
    Walks, TexturedLineWalks,
    testing::Values(
        LineCase{"Shallow",
                 {0, 0, 4, 2},
                 {{0, 0, 0}, {1, 1, 79}, {2, 1, 158}, {3, 2, 237}, {4, 2, 316}}},
        LineCase{"ShallowBack",
                 {4, 2, 0, 0},
                 {{4, 2, 0}, {3, 1, 79}, {2, 1, 158}, {1, 0, 237}, {0, 0, 316}}},
        LineCase{"Vertical",
                 {50, 10, 50, 14},
                 {{50, 10, 0}, {50, 11, 79}, {50, 12, 158}, {50, 13, 237}, {50, 14, 316}}},
        LineCase{"DiagonalUpLeft",
                 {103, 103, 99, 99},
                 {{103, 103, 0}, {102, 102, 79}, {101, 101, 158}, {100, 100, 237}, {99, 99, 316}}},
        // A pair at x = 319 puts its second byte on the first pixel of the next row.
        LineCase{
            "RightEdge",
            {319, 195, 319, 199},
            {{319, 195, 0}, {319, 196, 79}, {319, 197, 158}, {319, 198, 237}, {319, 199, 316}}},
        LineCase{
            "BottomRightCorner",
            {315, 199, 319, 199},
            {{315, 199, 0}, {316, 199, 79}, {317, 199, 158}, {318, 199, 237}, {319, 199, 316}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(TexturedLinesTest, ALongLineRepeatsTexels) {
  // Major length 317: step (158 x 64) / 317 = 31, so t = k x 31 / 32: 0, 0, 1, 2, ... 307.
  Line(0, 1, 20, 318, 20);
  const size_t first[] = {0, 0, 1, 2, 3};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(destination_[20 * 320 + 1 + k], Texel(first[k])) << k;
  EXPECT_EQ(destination_[20 * 320 + 318], Texel(307));
  EXPECT_EQ(destination_[20 * 320 + 319], Texel(308));
  EXPECT_EQ(destination_[20 * 320], kBlank);
}

TEST_F(TexturedLinesTest, TheLineStepsByTextureLength) {
  TextureLength = 160;
  Line(0, 0, 0, 4, 0);
  for (int k = 0; k <= 4; ++k) ExpectPair(k, 0, 80 * k);
  ExpectAsBuilt();
}

// The length is scaled in 16 bits before the division: 1100 x 64 = 70400 wraps to 4864, and
// 300 x 256 = 76800 to 11264.
TEST_F(TexturedLinesTest, TheScaledLengthWrapsIn16Bits) {
  TextureLength = 1100;
  Line(0, 0, 0, 4, 0);  // step 4864 / 4 = 1216: t = 38 k
  Thick(0, 0, 10, 4, 10, 1100);
  for (int k = 0; k <= 4; ++k) ExpectPair(k, 0, 38 * k);
  for (int row = 10; row <= 12; ++row) {
    for (int k = 1; k <= 4; ++k) ExpectPair(k, row, 38 * k);
  }
  TextureLength = 300;
  Span(0, 0, 4, 20);  // step 11264 / 4 = 2816: t = 22 k
  for (int k = 0; k <= 4; ++k) ExpectPair(k, 20, 22 * k);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, ThickLineSkipsItsStartAndCopiesOntoThreeRows) {
  Thick(0, 10, 50, 14, 50, 160);
  for (int row = 50; row <= 52; ++row) {
    for (int k = 1; k <= 4; ++k) ExpectPair(10 + k, row, 80 * k);
  }
  ExpectAsBuilt();
  EXPECT_EQ(destination_[50 * 320 + 10], kBlank);
}

TEST_F(TexturedLinesTest, ThickLineUsesItsOwnLengthNotTextureLength) {
  TextureLength = 40;
  Thick(320, 20, 30, 21, 32, 158);
  // Major length 2 along y, step 158 x 64 / 2 = 5056: t = 158 at point 1, 316 at point 2.
  const PairAt points[] = {{21, 31, 158}, {21, 32, 316}};
  for (const PairAt& p : points) {
    for (int row = 0; row < 3; ++row) ExpectPair(p.x, p.y + row, 320 + p.t);
  }
  ExpectAsBuilt();
}

// The thick line against its one-pair-at-a-time model, from starts around the screen to ends on
// a grid over all of it: every direction, slopes from flat to steep, both lengths the effects
// pass, texture rows all down the source, and the last rows, where bytes fall past the frame.
TEST_F(TexturedLinesTest, ThickLineMatchesItsModelInEveryDirection) {
  const EdgePoint starts[] = {{160, 100}, {0, 0}, {319, 0}, {5, 199}, {318, 197}, {200, 60}};
  uint16_t texture_row = 0;
  for (const EdgePoint& from : starts) {
    for (int16_t y = 0; y < 200; y = static_cast<int16_t>(y == 196 ? 199 : y + 7)) {
      for (int16_t x = 0; x < 320;
           x = static_cast<int16_t>(x == 319 ? 320 : std::min(x + 11, 319))) {
        for (const uint16_t length : {158, 160}) {
          const auto offset = static_cast<uint16_t>(texture_row * 640);
          texture_row = static_cast<uint16_t>((texture_row + 1) % 99);
          Thick(offset, from.x, from.y, x, y, length);
          ModelThickLine(offset, from.x, from.y, x, y, expected_.data(), source_.data(), length);
          if (destination_ != expected_) {
            FAIL() << "(" << from.x << ", " << from.y << ") to (" << x << ", " << y << "), length "
                   << length << ": " << FrameDifferences(destination_, expected_);
          }
        }
      }
    }
  }
}

// A batch against its lines drawn one after another: lines moved up or down by up to three
// rows, repeated, covered by the line after next, and covers that are not drawn themselves
// (an end off the screen, texels past the source) or that read the frame they draw into.
TEST_F(TexturedLinesTest, ThickLineBatchDrawsWhatItsLinesDrawInTurn) {
  const std::vector<std::vector<Ends>> batches = {
      {{40, 60, 150, 90}, {40, 61, 150, 91}, {40, 62, 150, 92}, {40, 65, 150, 95}},
      {{150, 90, 40, 60}, {150, 89, 40, 59}, {150, 87, 40, 57}, {150, 90, 40, 60}},
      {{100, 20, 110, 120}, {100, 23, 110, 123}, {100, 22, 110, 122}, {101, 21, 110, 121}},
      {{10, 10, 200, 10}, {10, 11, 200, 12}, {10, 12, 200, 12}, {10, 10, 200, 10}},
      {{10, 0, 300, 5}, {10, -1, 300, 4}, {10, 1, 300, 6}},
      {{20, 196, 250, 197}, {20, 197, 250, 198}, {20, 198, 250, 199}},
      {{5, 5, 5, 5}, {5, 6, 5, 6}, {60, 70, 80, 90}, {60, 71, 80, 91}},
  };
  for (const uint16_t length : {158, 160}) {
    for (const auto& batch : batches) {
      std::vector<ThickLine> lines;
      for (size_t k = 0; k < batch.size(); ++k) {
        const Ends& e = batch[k];
        const auto offset = static_cast<uint16_t>(k * 640);
        lines.push_back({offset, e.x1, e.y1, e.x2, e.y2, source_.data()});
        ModelThickLine(offset, e.x1, e.y1, e.x2, e.y2, expected_.data(), source_.data(), length);
      }
      DrawThickTexturedLines(lines.data(), static_cast<uint16_t>(lines.size()), destination_.data(),
                             length);
      ASSERT_EQ(FrameDifferences(destination_, expected_), "")
          << "batch from (" << batch[0].x1 << ", " << batch[0].y1 << "), length " << length;
    }
  }
  // A cover whose texels lie past the source draws nothing, so it covers nothing.
  const ThickLine unread[] = {{0, 40, 60, 150, 90, source_.data()},
                              {63900, 40, 61, 150, 91, source_.data()}};
  ModelThickLine(0, 40, 60, 150, 90, expected_.data(), source_.data(), 160);
  DrawThickTexturedLines(unread, 2, destination_.data(), 160);
  ExpectAsBuilt();
}

// A cover that reads the frame it draws into sees the rows that the line before it wrote.
TEST_F(TexturedLinesTest, ThickLineBatchDrawsTheRowsThatACoverReads) {
  const ThickLine lines[] = {{0, 0, 60, 110, 60, source_.data()},
                             {61 * 320, 0, 61, 110, 61, destination_.data()}};
  ModelThickLine(0, 0, 60, 110, 60, expected_.data(), source_.data(), 160);
  ModelThickLine(61 * 320, 0, 61, 110, 61, expected_.data(), expected_.data(), 160);
  DrawThickTexturedLines(lines, 2, destination_.data(), 160);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, SpanSpreadsTheTextureOverItsPixelsAndOneMore) {
  Span(7 * 320, 10, 14, 7);
  const size_t offsets[] = {0, 79, 158, 237, 316, 317};
  for (int k = 0; k < 6; ++k) expected_[7 * 320 + 10 + k] = Texel(7 * 320 + offsets[k]);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, BackwardSpanDrawsNothing) {
  Span(0, 14, 10, 7);
  ExpectAsBuilt();
}

TEST_F(TexturedLinesTest, SpanAtTheRightEdgeSpillsOntoTheNextRow) {
  Span(0, 317, 319, 40);
  TextureLength = 158;
  // Step 158 x 256 / 2 = 20224: t = 0, 158, 316.
  ExpectPair(317, 40, 0);
  ExpectPair(318, 40, 158);
  ExpectPair(319, 40, 316);
  ExpectAsBuilt();
  EXPECT_EQ(destination_[41 * 320], Texel(317));
}

struct PastTheFrame {
  const char* name;
  Ends ends;
  bool thick;
};

class WritesPastTheFrame : public TexturedLinesTest,
                           public testing::WithParamInterface<PastTheFrame> {};

// Bytes that would land past the 64000-byte frame are dropped; the rest are written.
TEST_P(WritesPastTheFrame, AreDropped) {
  const PastTheFrame& c = GetParam();
  const Ends& e = c.ends;
  uint16_t count = 0;
  EdgePoint points[400];
  TraceLine(e.x1, e.y1, e.x2, e.y2, points, 400, count);
  const uint16_t length = 160;
  if (c.thick) {
    Thick(0, e.x1, e.y1, e.x2, e.y2, length);
  } else {
    TextureLength = length;
    Line(0, e.x1, e.y1, e.x2, e.y2);
  }
  const uint16_t steps = static_cast<uint16_t>(count - 1);
  const uint32_t step = steps == 0 ? 0 : (length * 64u) / steps;
  for (uint16_t k = c.thick ? 1 : 0; k < count; ++k) {
    const size_t t = (k * step) >> 5;
    for (int row = 0; row < (c.thick ? 3 : 1); ++row) ExpectPair(points[k].x, points[k].y + row, t);
  }
  ExpectAsBuilt();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritesPastTheFrame,
    testing::Values(PastTheFrame{"LineEndingInTheLastPixel", {300, 190, 319, 199}, false},
                    PastTheFrame{"LineStartingInTheLastPixel", {319, 199, 250, 199}, false},
                    PastTheFrame{"ThickLineOnTheLastRows", {100, 197, 200, 199}, true},
                    PastTheFrame{"ThickLineIntoTheCorner", {300, 198, 319, 199}, true},
                    PastTheFrame{"ThickLineJustInside", {100, 195, 318, 197}, true}),
    [](const testing::TestParamInfo<PastTheFrame>& info) { return info.param.name; });

TEST_F(TexturedLinesTest, SpanInTheLastPixelDropsTheByteAfterTheFrame) {
  Span(0, 319, 319, 199);
  ExpectPair(319, 199, 0);
  ExpectAsBuilt();
}

// The last pair a call would read must lie inside the 64000-byte source; a call that would
// read past it draws nothing.
TEST_F(TexturedLinesTest, TextureReadsPastTheSourceDrawNothing) {
  const uint16_t last_row = 199 * 320;
  Line(last_row, 0, 0, 4, 0);  // reads up to 63680 + 317 = 63997
  for (int k = 0; k <= 4; ++k) ExpectPair(k, 0, last_row + 79 * k);
  ExpectAsBuilt();

  const std::vector<uint8_t> before = destination_;
  Line(63700, 0, 10, 4, 10);
  Thick(63700, 0, 20, 4, 20, 158);
  Span(63700, 0, 4, 30);
  Line(65535, 0, 40, 0, 40);
  EXPECT_EQ(FrameDifferences(destination_, before), "");
}

}  // namespace
}  // namespace gfx
