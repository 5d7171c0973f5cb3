/*
 * Owns the timer chip, interrupt controller, sound renderer and synthesiser, and connects them to
 * their ports afresh at every reset.
 */
#include "platform/timed_devices.h"

#include <memory>

#include "platform/bios_timer.h"
#include "platform/interrupt_context.h"
#include "platform/machine_lock.h"
#include "platform/opl2.h"
#include "platform/port_bus.h"
#include "platform/timed_machine.h"

namespace platform {

namespace {
TimerChip timer_chip;
InterruptController interrupt_controller;
std::unique_ptr<SoundRenderer> sound_renderer;
std::unique_ptr<Opl2> opl2;
}  // namespace

TimerChip& Timer() {
  return timer_chip;
}
InterruptController& InterruptControl() {
  return interrupt_controller;
}
SoundRenderer* Sound() {
  return sound_renderer.get();
}

void ResetTimedDevices(const MachineOptions& options) {
  MachineLock lock;
  ReleaseAllPorts();
  // Teardown runs in reverse of construction: the ports are released first, then the Opl2 built on
  // the renderer goes, then the renderer itself.
  opl2.reset();
  sound_renderer.reset();
  ResetMachineClocks(options.sound_pulled_by_device, options.sound_rate_hz);
  timer_chip.Reset();
  interrupt_controller.Reset();
  ResetVectors(BiosTimerHandler);
  ResetBiosTickCount();
  ClaimPorts(kInterruptCommandPort, 2, &interrupt_controller);
  ClaimPorts(kTimerDataPort, 1, &timer_chip);
  ClaimPorts(kTimerModePort, 1, &timer_chip);
  // Without sound both pointers stay null, so Sound() returns nullptr and the synthesiser's ports
  // stay unclaimed.
  if (!options.sound) return;
  sound_renderer = std::make_unique<SoundRenderer>(options);
  opl2 = std::make_unique<Opl2>(*sound_renderer);
  ClaimPorts(kOplAddressPort, 2, opl2.get());
}

void ShutDownTimedDevices() {
  MachineLock lock;
  if (!sound_renderer) return;
  // With no device pulling, the samples up to the present moment must be rendered before Finish
  // closes the run.
  if (!SoundPulledByDevice()) {
    sound_renderer->RenderTo(sound_renderer->SampleAt(MachineNow()));
  }
  sound_renderer->Finish();
}

}  // namespace platform
