/*
 * Owns the timer, the interrupt controller and the optional sound devices, and connects them to
 * their ports. A reset, under the machine lock, tears the old sound devices down, resets clocks
 * and chips, and only then claims ports; shutdown completes the sound.
 */
#include "pc/timed_devices.h"

#include <memory>

#include "pc/bios_timer.h"
#include "pc/internal/device_reset.h"
#include "pc/internal/interrupt_context.h"
#include "pc/internal/machine_clocks.h"
#include "pc/internal/timed_devices.h"
#include "pc/machine_lock.h"
#include "pc/opl2.h"
#include "pc/port_bus.h"

namespace pc {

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
  // The synthesiser was built on the renderer, so it goes first, after the ports are released.
  opl2.reset();
  sound_renderer.reset();
  ResetMachineClocks(options.sound_pulled_by_device, options.sound_rate_hz);
  ResetPulledSound();
  timer_chip.Reset();
  interrupt_controller.Reset();
  ResetVectors(BiosTimerHandler);
  ResetBiosTickCount();
  ClaimPorts(kInterruptCommandPort, 2, &interrupt_controller);
  ClaimPorts(kTimerDataPort, 1, &timer_chip);
  ClaimPorts(kTimerModePort, 1, &timer_chip);
  // Without sound the OPL ports stay unclaimed and Sound() returns null.
  if (!options.sound) return;
  sound_renderer = std::make_unique<SoundRenderer>(options);
  opl2 = std::make_unique<Opl2>(*sound_renderer);
  ClaimPorts(kOplAddressPort, 2, opl2.get());
}

void ShutDownTimedDevices() {
  MachineLock lock;
  if (!sound_renderer) return;
  // Without a pulling device, samples up to the present may still be due, and Finish renders none
  // itself.
  if (!SoundPulledByDevice()) {
    sound_renderer->RenderTo(sound_renderer->SampleAt(MachineNow()));
  }
  sound_renderer->Finish();
}

}  // namespace pc
