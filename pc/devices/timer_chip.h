// Channel 0 of the programmable interval timer (8253/8254), ports 40h and 43h, the one that
// raises interrupt line 0. Every mode is counted as the rate generator the system programs.
// Plain state: each access is told the machine time it happens at.
#pragma once

#include <cstdint>

#include "pc/cycles.h"

namespace pc {

inline constexpr uint16_t kTimerDataPort = 0x40;
inline constexpr uint16_t kTimerModePort = 0x43;
// A count of 0 stands for 65536: the BIOS's 18.2065 Hz.
inline constexpr uint32_t kTimerStandardCount = 65536;

class TimerChip {
 public:
  // When the counter next reaches zero and raises the line.
  Cycles NextDue() const { return next_due_; }
  // The counter reached zero at NextDue(): it reloads with the count last written, so the next
  // interrupt falls that many cycles after this one, never after "now".
  void Reload();

  void Out(uint16_t port, uint8_t value, Cycles now);
  uint8_t In(uint16_t port, Cycles now);

 private:
  enum Access : uint8_t { kLatch = 0, kLowOnly = 1, kHighOnly = 2, kLowThenHigh = 3 };

  void StoreCount(uint32_t count);
  uint16_t CountingElement(Cycles now) const;
  uint8_t NextReadByte(uint16_t value);

  uint32_t next_count_ = kTimerStandardCount;
  Cycles next_due_ = kTimerStandardCount;
  Access access_ = kLowThenHigh;
  bool high_byte_written_next_ = false;
  uint8_t low_byte_written_ = 0;
  bool high_byte_read_next_ = false;
  bool latched_ = false;
  uint16_t latched_count_ = 0;
};

}  // namespace pc
