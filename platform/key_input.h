// Keys from the outside world into the BIOS keyboard queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct KeyWord {
  uint8_t character;  // 0 for an extended key
  uint8_t scan_code;
};

inline constexpr int kKeyboardQueueDepth = 15;

// Queues a key as the BIOS would; dropped when the queue is full.
void QueueKey(KeyWord key);
// esc, space, enter, a letter, a digit, up, down, left, right, f1 ... f12.
std::optional<KeyWord> KeyWordByName(std::string_view name);

}  // namespace platform
