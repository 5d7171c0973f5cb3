// The machine's two clocks. The main flow's clock moves with RunMachineUntil and with each port
// access. The devices' clock is where the timer's interrupts and the sound have got to.
// Headless, the devices follow the main flow's clock. When an audio device pulls the sound,
// PullSound moves the devices' clock by the sound it renders, and the main flow's clock only
// times the bus (the OPL2's timers, the timer chip's count read-back). Internal to the timed
// devices; the caller holds the machine lock.
#pragma once

#include <cstdint>

#include "pc/machine_time.h"
#include "pc/sound_renderer.h"

namespace pc {

// Clocks back to 0; `pulled`: an audio device moves the devices' time (PullSound).
void ResetMachineClocks(bool pulled, uint32_t rate_hz);
bool SoundPulledByDevice();
uint32_t PulledSoundRateHz();
// The main flow's clock moves on to `until` (never back), taking the devices with it unless
// an audio device moves them.
void AdvanceFlowClock(Cycles until);
// The bus clock at the current access: the tick's due time inside a handler, else the main
// flow's clock.
Cycles AccessTime();
// When a register write made now is heard: as AccessTime, except that a main-flow write while
// an audio device pulls the sound is heard at the device's position.
Cycles SoundTime();
// Moves the main flow's clock on by one bus access (not inside a handler).
void ChargePortAccess();
// EnableInterrupts on the main flow: a tick held meanwhile runs now.
void DeliverHeldInterrupt();
// The devices' clock runs every timer tick due by `until`, then stands at least there.
void RunTicksDueBy(Cycles until);
// Runs every timer tick whose sample comes before `sample`.
void RunTicksBeforeSample(const SoundRenderer& sound, uint64_t sample);
void SetDeviceTime(Cycles at);

}  // namespace pc
