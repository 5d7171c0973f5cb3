/*
 * Turns machine time into a time of day and draws pseudo-random numbers from a sequence that can
 * start there. The sequence's state is the core's random_seed, which seeding overwrites and each
 * draw advances. A seed given in the options takes the clock's place.
 */
#include "pc/services/dos_clock.h"

#include "pc/front_end.h"
#include "pc/internal/machine_core.h"
#include "pc/machine_time.h"

namespace pc {

namespace {

constexpr uint32_t kCentisecondsPerDay = 24u * 60 * 60 * 100;

}  // namespace

TimeOfDay CurrentTimeOfDay() {
  const uint64_t elapsed_cs = MachineNow() * 100 / kTimerInputHz;
  const uint32_t at_power_on =
      CurrentMachineOptions().time_of_day_at_start_cs % kCentisecondsPerDay;
  const auto cs = static_cast<uint32_t>((at_power_on + elapsed_cs) % kCentisecondsPerDay);
  return TimeOfDay{static_cast<uint8_t>(cs / 360000), static_cast<uint8_t>(cs / 6000 % 60),
                   static_cast<uint8_t>(cs / 100 % 60), static_cast<uint8_t>(cs % 100)};
}

void WaitMilliseconds(uint16_t milliseconds) {
  if (milliseconds == 0) return;
  CurrentFrontEnd().Delay(milliseconds);
}

// INT 21h AH=2Ch: CH hours, CL minutes, DH seconds, DL hundredths.
void SeedRandomFromClock() {
  uint32_t& random_seed = Core().random_seed;
  if (const std::optional<uint32_t> seed = Core().options.random_seed) {
    random_seed = *seed;
    return;
  }
  const TimeOfDay time = CurrentTimeOfDay();
  const uint32_t cx = uint32_t{time.hours} << 8 | time.minutes;
  const uint32_t dx = uint32_t{time.seconds} << 8 | time.hundredths;
  // At 01:02:03.04, cx is 0x0102 and dx 0x0304, so the seed becomes 0x03040102.
  random_seed = dx << 16 | cx;
}

uint16_t RandomBelow(uint16_t n) {
  uint32_t& random_seed = Core().random_seed;
  random_seed = random_seed * 134775813u + 1u;
  // Tested after the step, so a draw with n = 0 still moves the sequence on.
  if (n == 0) return 0;
  return static_cast<uint16_t>((random_seed >> 16) % n);
}

}  // namespace pc
