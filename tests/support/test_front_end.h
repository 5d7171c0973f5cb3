// The front end the tests drive the machine with: it notes what the machine asks of it,
// answers key waits from a script, types keys after chosen frames, calls back where a test
// wants to look or interrupt, and can pass every call on to a real front end.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/front_end.h"
#include "pc/services/keyboard.h"
#include "pc/services/text_screen.h"

namespace support {

inline constexpr pc::KeyWord kSpaceKey = {' ', 0x39};

class TestFrontEnd final : public pc::FrontEnd {
 public:
  TestFrontEnd() = default;
  // Each call is noted, then passed on to `inner`, which then answers the key waits.
  explicit TestFrontEnd(std::unique_ptr<pc::FrontEnd> inner);
  // Calls `on_teardown` once the inner front end has gone.
  ~TestFrontEnd() override;

  // Queued at the first key wait; later waits, and a first wait with no script, get
  // `wait_answer`.
  void AnswerFirstWaitWith(std::vector<pc::KeyWord> keys) { first_wait_keys_ = std::move(keys); }
  // Queued once frame `frame` (counted from 1) has completed.
  void TypeAfterFrame(int frame, std::vector<pc::KeyWord> keys) { typed_[frame] = keys; }

  // Nothing: a wait is left unanswered.
  std::optional<pc::KeyWord> wait_answer = kSpaceKey;
  // At every completed frame, with its index from 0 and the video memory.
  std::function<void(int, const uint8_t*)> on_frame;
  // At each key wait and delay, with its number counted from 1, before it is answered.
  std::function<void(int)> on_key_wait;
  std::function<void(int)> on_delay;
  std::function<void()> on_screen_changed;
  std::function<void()> on_teardown;

  int frames = 0;
  int waits = 0;
  int polls = 0;
  int screen_changes = 0;
  // The completed frames ('F') and delays ('D'), in order.
  std::string events;
  std::vector<uint16_t> delays;
  // The frame count at each key poll.
  std::vector<int> polls_at_frame;
  // The text screen as it stood when the first key wait began.
  std::optional<pc::TextScreenState> screen_at_first_wait;

  uint32_t DelayedMilliseconds() const;

  void FrameCompleted(pc::Cycles now, const pc::ScreenView& screen) override;
  void WaitForKey() override;
  void Delay(uint16_t milliseconds) override;
  void KeyPolled() override;
  void ScreenChanged() override;

 private:
  void AnswerWait();

  std::unique_ptr<pc::FrontEnd> inner_;
  std::vector<pc::KeyWord> first_wait_keys_;
  std::map<int, std::vector<pc::KeyWord>> typed_;
};

}  // namespace support
