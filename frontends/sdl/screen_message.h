// What the window says over its picture: what the window's own keys just did, for a moment,
// and that the show is paused, for as long as it is. The title says it too, but full screen
// hides the title. Drawn by the window over the scaled picture, never into the show's frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontends {

class ScreenMessages {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kShownFor{2000};
  static constexpr std::string_view kPaused = "Paused - P resumes";

  // Shows `text` from `now` for kShownFor, in place of what was shown.
  void Say(std::string text, Clock::time_point now);
  void Clear() { said_.clear(); }
  // The line to show at `now`: the last one said, within its moment, else kPaused while
  // `paused`, else none (empty).
  std::string_view Current(bool paused, Clock::time_point now) const;
  // When the line said last stops showing; the past when there is none.
  Clock::time_point Until() const { return until_; }

 private:
  std::string said_;
  Clock::time_point until_{};
};

// A line drawn in the text screen's font, each pixel `scale` x `scale`: light grey letters on
// a black box with a grey edge, as ARGB8888 pixels, row after row.
struct MessagePicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};
// Characters past ASCII are drawn as '?': our lines are ASCII.
MessagePicture DrawMessage(std::string_view text, int scale);

// The scale of the message's pixels in a picture `picture_height` pixels high: the text
// screen's size at 400 rows, larger on larger pictures.
int MessageScale(int picture_height);

}  // namespace frontends
