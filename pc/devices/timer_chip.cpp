/*
 * Keeps the counter as a due time, not a running number: a read works out what is left at the
 * moment asked, and a write only stores the count that the next Reload adds. The last control
 * word's access mode decides how bytes pair up.
 */
#include "pc/devices/timer_chip.h"

namespace pc {

void TimerChip::Reload() {
  next_due_ += next_count_;
}

void TimerChip::StoreCount(uint32_t count) {
  next_count_ = count == 0 ? kTimerStandardCount : count;
}

uint16_t TimerChip::CountingElement(Cycles now) const {
  const Cycles left = next_due_ > now ? next_due_ - now : 0;
  // A full 65536 left does not fit 16 bits and reads as 0.
  return static_cast<uint16_t>(left);
}

// Control word: bits 7-6 channel, 5-4 access (00 latches the count), 3-1 mode, 0 BCD.
void TimerChip::Out(uint16_t port, uint8_t value, Cycles now) {
  if (port == kTimerModePort) {
    if ((value >> 6) != 0) return;
    const auto access = static_cast<Access>((value >> 4) & 3);
    if (access == kLatch) {
      // A second latch command before the first count is read out changes nothing.
      if (!latched_) latched_count_ = CountingElement(now);
      latched_ = true;
      return;
    }
    access_ = access;
    high_byte_written_next_ = false;
    high_byte_read_next_ = false;
    latched_ = false;
    return;
  }
  switch (access_) {
    case kLowOnly:
      StoreCount(value);
      break;
    case kHighOnly:
      StoreCount(uint32_t{value} << 8);
      break;
    default:
      if (!high_byte_written_next_) {
        low_byte_written_ = value;
        high_byte_written_next_ = true;
      } else {
        // Bytes 00h then 10h store 1000h, 4096 cycles; until the high byte comes the old count
        // stands.
        StoreCount(low_byte_written_ | (uint32_t{value} << 8));
        high_byte_written_next_ = false;
      }
  }
}

uint8_t TimerChip::NextReadByte(uint16_t count) {
  switch (access_) {
    case kLowOnly:
      latched_ = false;
      return static_cast<uint8_t>(count);
    case kHighOnly:
      latched_ = false;
      return static_cast<uint8_t>(count >> 8);
    default:
      // The flag flips before it is tested, so the first read gives the low byte and the second
      // the high one, which also ends the latch.
      high_byte_read_next_ = !high_byte_read_next_;
      if (high_byte_read_next_) return static_cast<uint8_t>(count);
      latched_ = false;
      return static_cast<uint8_t>(count >> 8);
  }
}

uint8_t TimerChip::In(uint16_t port, Cycles now) {
  if (port != kTimerDataPort) return 0xFF;
  return NextReadByte(latched_ ? latched_count_ : CountingElement(now));
}

}  // namespace pc
