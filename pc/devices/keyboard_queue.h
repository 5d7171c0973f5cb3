// The BIOS keyboard buffer as plain state: a ring of key words, one slot kept free to tell full
// from empty, and the scan code an extended key still owes after its 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

struct KeyWord {
  uint8_t character;  // 0 for an extended key
  uint8_t scan_code;
};

inline constexpr int kKeyboardQueueDepth = 15;

class KeyboardQueue {
 public:
  // Dropped when the queue is full.
  void Queue(KeyWord key);
  // Drops every queued key; a scan code still owed stays.
  void Flush() { head_ = tail_; }
  // A key queued, or the second half of an extended key owed.
  bool KeyWaiting() const { return scan_code_pending_ || head_ != tail_; }
  // The next code a read gives, nothing when none is waiting: an extended key gives 0, then
  // its scan code.
  std::optional<uint8_t> ReadCode();

 private:
  static constexpr int kRingSlots = kKeyboardQueueDepth + 1;

  std::array<KeyWord, kRingSlots> ring_{};
  int head_ = 0;
  int tail_ = 0;
  bool scan_code_pending_ = false;
  uint8_t pending_scan_code_ = 0;
};

}  // namespace pc
