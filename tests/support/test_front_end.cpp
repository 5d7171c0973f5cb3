/*
 * Notes the machine's calls in public counters and logs, runs the test's callback where one is
 * set, then hands the call to the inner front end if there is one. Without an inner front end, key
 * waits are answered here by queueing keys. Callbacks see their own call already counted, except
 * on_frame, which gets the index before the increment.
 */
#include "tests/support/test_front_end.h"

#include <numeric>

#include "pc/services/video.h"

namespace support {

TestFrontEnd::TestFrontEnd(std::unique_ptr<pc::FrontEnd> inner) : inner_(std::move(inner)) {}

TestFrontEnd::~TestFrontEnd() {
  // Reset by hand, because members are destroyed after this body and on_teardown must run with the
  // inner front end gone.
  inner_.reset();
  if (on_teardown) on_teardown();
}

uint32_t TestFrontEnd::DelayedMilliseconds() const {
  return std::accumulate(delays.begin(), delays.end(), uint32_t{0});
}

void TestFrontEnd::FrameCompleted(pc::Cycles now, const pc::ScreenView& screen) {
  events += 'F';
  if (on_frame) on_frame(frames, screen.pixels.data());
  ++frames;
  // frames is already 1 after the first frame, so keys set for frame 1 match here.
  if (auto typed = typed_.find(frames); typed != typed_.end()) {
    for (const pc::KeyWord key : typed->second) pc::QueueKey(key);
  }
  if (inner_) inner_->FrameCompleted(now, screen);
}

void TestFrontEnd::WaitForKey() {
  ++waits;
  if (waits == 1) screen_at_first_wait = pc::CurrentTextScreen();
  if (on_key_wait) on_key_wait(waits);
  if (inner_) {
    inner_->WaitForKey();
  } else {
    AnswerWait();
  }
}

// A wait the script did not foresee still ends, so that a test fails instead of hanging.
void TestFrontEnd::AnswerWait() {
  if (waits == 1 && !first_wait_keys_.empty()) {
    for (const pc::KeyWord key : first_wait_keys_) pc::QueueKey(key);
  } else if (wait_answer) {
    pc::QueueKey(*wait_answer);
  }
}

void TestFrontEnd::Delay(uint16_t milliseconds) {
  events += 'D';
  delays.push_back(milliseconds);
  if (on_delay) on_delay(static_cast<int>(delays.size()));
  if (inner_) inner_->Delay(milliseconds);
}

void TestFrontEnd::KeyPolled() {
  ++polls;
  polls_at_frame.push_back(frames);
  if (inner_) inner_->KeyPolled();
}

void TestFrontEnd::ScreenChanged() {
  ++screen_changes;
  if (on_screen_changed) on_screen_changed();
  if (inner_) inner_->ScreenChanged();
}

}  // namespace support
