// The only way to the OPL2: register writes with the AdLib delay protocol, the status byte,
// the presence test and the global mode the player expects.
#pragma once

#include <cstdint>

namespace music {

inline constexpr uint16_t kOplAddressPort = 0x388;
inline constexpr uint16_t kOplDataPort = 0x389;
// The status bits the subsystem looks at: IRQ, timer 1 and timer 2 flags.
inline constexpr uint8_t kOplStatusFlags = 0xE0;

void OplWrite(uint8_t reg, uint8_t value);
uint8_t OplReadStatus();
bool OplDetect();
void OplReset();

}  // namespace music
