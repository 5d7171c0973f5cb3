// A front end that answers the key wait with keys given in advance, and remembers the text
// screen as it stood when the wait began.
#pragma once

#include <utility>
#include <vector>

#include "platform/front_end.h"
#include "platform/key_input.h"
#include "platform/text_screen_state.h"

namespace credits_tests {

class ScriptedFrontEnd : public platform::FrontEnd {
 public:
  explicit ScriptedFrontEnd(std::vector<platform::KeyWord> keys_at_wait)
      : keys_at_wait_(std::move(keys_at_wait)) {}

  void FrameCompleted() override {}
  void WaitForKey() override {
    if (waits_++ == 0) screen_at_wait_ = platform::CurrentTextScreen();
    // A wait the script did not foresee still ends, so the test fails instead of hanging.
    if (keys_at_wait_.empty()) keys_at_wait_.push_back(kSpace);
    for (const platform::KeyWord key : keys_at_wait_) platform::QueueKey(key);
    keys_at_wait_.clear();
  }
  void Delay(uint16_t) override {}
  void KeyPolled() override {}
  void ScreenChanged() override {}

  int Waits() const { return waits_; }
  const platform::TextScreenState& ScreenAtWait() const { return screen_at_wait_; }

 private:
  static constexpr platform::KeyWord kSpace = {' ', 0x39};
  std::vector<platform::KeyWord> keys_at_wait_;
  int waits_ = 0;
  platform::TextScreenState screen_at_wait_;
};

}  // namespace credits_tests
