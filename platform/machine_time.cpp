// Two clocks. The main flow's clock moves with RunMachineUntil and with each port access. The
// devices' clock is where the timer's interrupts and the sound have got to. Headless, the
// devices follow the main flow's clock. When an audio device pulls the sound, PullSound moves
// the devices' clock by the sound it renders, and the main flow's clock only times the bus
// (the OPL2's timers, the timer chip's count read-back).
#include "platform/interrupt_context.h"
#include "platform/machine_lock.h"
#include "platform/port_bus.h"
#include "platform/sound.h"
#include "platform/timed_machine.h"

#include <cstring>

namespace platform {

namespace {

Cycles flow_now = 0;
Cycles device_now = 0;
bool sound_pulled = false;
uint32_t sound_rate_hz = 48000;
// What an audio device has taken so far, to move the clock of a machine with no synthesiser.
uint64_t frames_pulled = 0;
constexpr uint64_t kPullChunkSamples = 256;

void RaiseDueTick() {
  TimerChip& timer = Timer();
  const Cycles due = timer.NextDue();
  device_now = due;
  timer.Reload();
  InterruptControl().RaiseTimerLine(due);
}

void RunTicksDueBy(Cycles until) {
  while (Timer().NextDue() <= until) RaiseDueTick();
  if (until > device_now) device_now = until;
}

void RunTicksBeforeSample(const SoundRenderer& sound, uint64_t sample) {
  while (sound.SampleAt(Timer().NextDue()) < sample) RaiseDueTick();
}

void PullSilence(int16_t* interleaved_stereo, uint32_t frames) {
  std::memset(interleaved_stereo, 0, frames * 4u);
  frames_pulled += frames;
  RunTicksDueBy(frames_pulled * kTimerInputHz / sound_rate_hz);
}

}  // namespace

void ResetMachineClocks(bool pulled, uint32_t rate_hz) {
  flow_now = 0;
  sound_rate_hz = rate_hz;
  device_now = 0;
  sound_pulled = pulled;
  frames_pulled = 0;
}

Cycles MachineNow() {
  MachineLock lock;
  return AccessTime();
}

void RunMachineUntil(Cycles until) {
  MachineLock lock;
  if (until <= flow_now) return;
  flow_now = until;
  if (sound_pulled) return;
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

bool SoundPulledByDevice() {
  return sound_pulled;
}

void DeliverHeldInterrupt() {
  InterruptControl().DeliverHeld(AccessTime());
}

void PullSound(int16_t* interleaved_stereo, uint32_t frames) {
  MachineLock lock;
  SoundRenderer* sound = Sound();
  if (!sound || !sound->Produces()) {
    PullSilence(interleaved_stereo, frames);
    return;
  }
  for (;;) {
    const uint32_t taken = sound->TakeQueued(interleaved_stereo, frames);
    interleaved_stereo += 2 * taken;
    frames -= taken;
    if (frames == 0) return;
    const uint64_t target = sound->RenderedSamples() + kPullChunkSamples;
    RunTicksBeforeSample(*sound, target);
    sound->RenderTo(target);
    sound->Flush(false);
    device_now = sound->FirstCycleOf(target) - 1;
  }
}

}  // namespace platform
