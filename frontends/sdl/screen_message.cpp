/*
 * Holds one timed message and draws text as a boxed picture of packed colours. Current chooses the
 * text to show, and DrawMessage works in unscaled pixels, writing each as a square block of
 * `scale` pixels a side.
 */
#include "frontends/sdl/screen_message.h"

#include <algorithm>

#include "pc/text_font.h"

namespace frontends {

namespace {

constexpr uint32_t kLetters = 0xFFAAAAAA;  // the text screen's light grey
constexpr uint32_t kBox = 0xFF000000;
constexpr uint32_t kEdge = 0xFF555555;  // its dark grey
constexpr int kGlyphWidth = 8;
// Around the letters, in the message's pixels: a character's width, and a pixel of edge.
constexpr int kPadding = 8;

}  // namespace

void ScreenMessages::Say(std::string text, Clock::time_point now) {
  said_ = std::move(text);
  until_ = now + kShownFor;
}

std::string_view ScreenMessages::Current(bool paused, Clock::time_point now) const {
  // A timed message hides the paused text until its time is up. The view points into `said_`, so
  // it must not be used after the next Say.
  if (!said_.empty() && now < until_) return said_;
  return paused ? kPaused : std::string_view();
}

MessagePicture DrawMessage(std::string_view text, int scale) {
  MessagePicture picture;
  const int columns = static_cast<int>(text.size()) * kGlyphWidth + 2 * kPadding;
  const int rows = pc::kGlyphRows + 2 * kPadding;
  picture.width = columns * scale;
  picture.height = rows * scale;
  picture.argb.assign(static_cast<size_t>(picture.width) * picture.height, kBox);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      uint32_t colour = kBox;
      if (x == 0 || y == 0 || x == columns - 1 || y == rows - 1) {
        colour = kEdge;
      } else if (x >= kPadding && x < columns - kPadding && y >= kPadding && y < rows - kPadding) {
        const auto character = static_cast<uint8_t>(text[(x - kPadding) / kGlyphWidth]);
        // The unsigned cast keeps bytes from 0x80 up from becoming negative indices; they are
        // drawn as '?'. Bit 7 of a font row is its leftmost pixel.
        const uint8_t bits = pc::kTextFont[character < 0x80 ? character : '?'][y - kPadding];
        if (bits & (0x80 >> ((x - kPadding) % kGlyphWidth))) colour = kLetters;
      }
      for (int dy = 0; dy < scale; ++dy) {
        uint32_t* row = &picture.argb[static_cast<size_t>(y * scale + dy) * picture.width];
        std::fill_n(row + x * scale, scale, colour);
      }
    }
  }
  return picture;
}

int MessageScale(int picture_height) {
  // Integer division: a height of 799 gives 1 and 800 gives 2, while anything under 400 is raised
  // to 1.
  return std::max(1, picture_height / 400);
}

}  // namespace frontends
