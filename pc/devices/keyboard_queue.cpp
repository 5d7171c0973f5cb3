/*
 * Queue fills the ring at the tail and ReadCode empties it from the head, both wrapping at 16.
 */
#include "pc/devices/keyboard_queue.h"

namespace pc {

void KeyboardQueue::Queue(KeyWord key) {
  const int next = (tail_ + 1) % kRingSlots;
  if (next == head_) return;
  ring_[tail_] = key;
  tail_ = next;
}

std::optional<uint8_t> KeyboardQueue::ReadCode() {
  // Comes before the ring, so an extended key's two codes stay together.
  if (scan_code_pending_) {
    scan_code_pending_ = false;
    return pending_scan_code_;
  }
  if (head_ == tail_) return std::nullopt;
  const KeyWord key = ring_[head_];
  head_ = (head_ + 1) % kRingSlots;
  if (key.character == 0) {
    scan_code_pending_ = true;
    pending_scan_code_ = key.scan_code;
  }
  return key.character;
}

}  // namespace pc
