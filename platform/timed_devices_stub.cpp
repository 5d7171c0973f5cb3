// Stand-ins until the timer chip, interrupt controller and synthesiser are modelled.
#include <cstring>

#include "platform/interrupts.h"
#include "platform/machine_time.h"
#include "platform/ports.h"
#include "platform/sound.h"
#include "platform/timed_devices.h"

namespace platform {

namespace {
Cycles now = 0;
InterruptHandler vectors[256] = {};
}  // namespace

Cycles MachineNow() { return now; }
// Time never runs backwards: with `now` at 100, a target of 40 changes nothing and 250 moves it to
// 250.
void RunMachineUntil(Cycles until) {
  if (until > now) now = until;
}
void PortOut(uint16_t, uint8_t) {}
uint8_t PortIn(uint16_t) { return 0xFF; }
void DisableInterrupts() {}
void EnableInterrupts() {}
InterruptHandler GetVector(uint8_t vector) { return vectors[vector]; }
void SetVector(uint8_t vector, InterruptHandler handler) { vectors[vector] = handler; }
void CallInterruptHandler(InterruptHandler handler) {
  if (handler) handler();
}
// Only the clock restarts; handlers stored in `vectors` survive the reset.
void ResetTimedDevices(const MachineOptions&) { now = 0; }
void ShutDownTimedDevices() {}
// Whole ticks of 65536 cycles, rounded down: 131071 cycles still count as 1.
uint32_t BiosTickCount() { return static_cast<uint32_t>(now / 65536); }
// A frame is two 16-bit samples, so 512 frames clear 2048 bytes.
void PullSound(int16_t* out, uint32_t frames) { std::memset(out, 0, frames * 4u); }

}  // namespace platform
