// A front end that answers the key wait with keys given in advance, and remembers the text
// screen as it stood when the wait began.
#pragma once

#include <utility>
#include <vector>

#include "pc/front_end.h"
#include "pc/keyboard.h"
#include "pc/text_screen_state.h"

namespace credits_tests {

class ScriptedFrontEnd : public pc::FrontEnd {
 public:
  explicit ScriptedFrontEnd(std::vector<pc::KeyWord> keys_at_wait)
      : keys_at_wait_(std::move(keys_at_wait)) {}

  void FrameCompleted() override {}
  void WaitForKey() override {
    if (waits_++ == 0) screen_at_wait_ = pc::CurrentTextScreen();
    // A wait the script did not foresee still ends, so the test fails instead of hanging.
    if (keys_at_wait_.empty()) keys_at_wait_.push_back(kSpace);
    for (const pc::KeyWord key : keys_at_wait_) pc::QueueKey(key);
    keys_at_wait_.clear();
  }
  void Delay(uint16_t) override {}
  void KeyPolled() override {}
  void ScreenChanged() override {}

  int Waits() const { return waits_; }
  const pc::TextScreenState& ScreenAtWait() const { return screen_at_wait_; }

 private:
  static constexpr pc::KeyWord kSpace = {' ', 0x39};
  std::vector<pc::KeyWord> keys_at_wait_;
  int waits_ = 0;
  pc::TextScreenState screen_at_wait_;
};

}  // namespace credits_tests
