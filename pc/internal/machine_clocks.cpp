/*
 * Keeps the main flow's and the devices' time in file-level state and runs timer ticks as time
 * passes. AdvanceFlowClock and ChargePortAccess move the flow clock and, unless the sound is
 * pulled, run the ticks it has reached. AccessTime and SoundTime choose which time a caller sees.
 */
#include "pc/internal/machine_clocks.h"

#include "pc/internal/interrupt_context.h"
#include "pc/internal/timed_devices.h"

namespace pc {

namespace {

Cycles flow_now = 0;
Cycles device_now = 0;
bool sound_pulled = false;
uint32_t sound_rate_hz = 48000;

void RaiseDueTick() {
  TimerChip& timer = Timer();
  const Cycles due = timer.NextDue();
  device_now = due;
  timer.Reload();
  InterruptControl().RaiseTimerLine(due);
}

}  // namespace

void ResetMachineClocks(bool pulled, uint32_t rate_hz) {
  flow_now = 0;
  sound_rate_hz = rate_hz;
  device_now = 0;
  sound_pulled = pulled;
}

bool SoundPulledByDevice() {
  return sound_pulled;
}

uint32_t PulledSoundRateHz() {
  return sound_rate_hz;
}

void AdvanceFlowClock(Cycles until) {
  if (until <= flow_now) return;
  flow_now = until;
  if (sound_pulled) return;
  // Ticks run before rendering, so that register writes from their handlers are in place for the
  // samples.
  RunTicksDueBy(until);
  if (SoundRenderer* sound = Sound()) sound->RenderTo(sound->SampleAt(until));
}

Cycles AccessTime() {
  return InInterrupt() ? InterruptTime() : flow_now;
}

Cycles SoundTime() {
  if (InInterrupt()) return InterruptTime();
  return sound_pulled ? device_now : flow_now;
}

void ChargePortAccess() {
  if (InInterrupt()) return;
  flow_now += kPortAccessCycles;
  if (!sound_pulled) RunTicksDueBy(flow_now);
}

void DeliverHeldInterrupt() {
  InterruptControl().DeliverHeld(AccessTime());
}

void RunTicksDueBy(Cycles until) {
  while (Timer().NextDue() <= until) RaiseDueTick();
  if (until > device_now) device_now = until;
}

// The comparison is strict: a tick that falls on `sample` itself is left for a later call.
void RunTicksBeforeSample(const SoundRenderer& sound, uint64_t sample) {
  while (sound.SampleAt(Timer().NextDue()) < sample) RaiseDueTick();
}

void SetDeviceTime(Cycles at) {
  device_now = at;
}

}  // namespace pc
