// What a Machine holds: its options, lock and hooks, its devices, its two clocks and its port
// bus. Internal to pc/: the system's procedures reach the installed machine's core by Core().
//
// The two clocks: the main flow's clock moves with RunMachineUntil and with each port access;
// the devices' clock is where the timer's interrupts and the sound have got to. Headless, the
// devices follow the main flow's clock. When an audio device pulls the sound, PullSound moves
// the devices' clock by the sound it renders, and the main flow's clock only times the bus (the
// OPL2's timers, the timer chip's count read-back). The caller holds the machine lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pc/devices/interrupt_controller.h"
#include "pc/devices/keyboard_queue.h"
#include "pc/devices/opl2.h"
#include "pc/devices/timer_chip.h"
#include "pc/devices/vga.h"
#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/inert_front_end.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/screen_view.h"
#include "pc/services/interrupts.h"
#include "pc/sound_renderer.h"

namespace pc {

class MachineCore {
 public:
  explicit MachineCore(const MachineOptions& machine_options);
  ~MachineCore();
  MachineCore(const MachineCore&) = delete;
  MachineCore& operator=(const MachineCore&) = delete;

  // The main flow's clock moves on to `until` (never back), taking the devices with it unless
  // an audio device moves them.
  void AdvanceFlowClock(Cycles until);
  // The bus clock at the current access: the tick's due time inside a handler, else the main
  // flow's clock.
  Cycles AccessTime() const;
  // When a register write made now is heard: as AccessTime, except that a main-flow write
  // while an audio device pulls the sound is heard at the device's position.
  Cycles SoundTime() const;

  void DisableInterrupts();
  void EnableInterrupts();
  // Runs `handler` with the clock standing at `at`; nested calls keep the outer time.
  void RunInInterruptContext(InterruptHandler handler, Cycles at);

  void PortOut(uint16_t port, uint8_t value);
  uint8_t PortIn(uint16_t port);

  void PullSound(int16_t* interleaved_stereo, uint32_t frames);
  // Renders the sound up to the present and finishes it; once, on the way out.
  void FinishSound();

  MachineOptions options;
  std::recursive_mutex mutex;
  MachineHooks hooks;
  std::atomic<uint32_t> volume_percent;
  InertFrontEnd inert_front_end;
  FrontEnd* front_end = &inert_front_end;
  std::unique_ptr<FrontEnd> owned_front_end;
  std::array<InterruptHandler, 256> vectors{};
  TimerChip timer;
  InterruptController interrupt_controller;
  // Both null on a machine without the synthesiser.
  std::unique_ptr<SoundRenderer> sound;
  std::unique_ptr<Opl2> opl2;
  uint32_t bios_tick_count = 0;
  Vga vga;
  TextScreenState text_screen;
  KeyboardQueue keyboard;
  // ReadKeyCode waits for a key to be typed.
  bool waiting_for_key = false;
  uint32_t random_seed = 0;
  std::vector<uint8_t> environment_block;
  uint16_t file_error = 0;
  uint32_t allocations = 0;

 private:
  bool ProcessorAcceptsInterrupts() const;
  // Runs the timer's handler for each request the interrupt controller lets through.
  void DeliverHeld(Cycles at);
  void RaiseDueTick();
  // The devices' clock runs every timer tick due by `until`, then stands at least there.
  void RunTicksDueBy(Cycles until);
  // Runs every timer tick whose sample comes before `sample`.
  void RunTicksBeforeSample(uint64_t sample);
  // Moves the main flow's clock on by one bus access (not inside a handler).
  void ChargePortAccess();
  void Observe(bool is_write, uint16_t port, uint8_t value);
  void HearOplWrite(const OplRegisterWrite& write);
  void PullSilence(int16_t* interleaved_stereo, uint32_t frames);

  Cycles flow_now_ = 0;
  Cycles device_now_ = 0;
  // The interrupt flag cleared by DisableInterrupts sections, which hold the mutex while open:
  // whoever holds the mutex sees only its own.
  int disabled_depth_ = 0;
  int interrupt_depth_ = 0;
  Cycles interrupt_time_ = 0;
  // What an audio device has taken so far, to move the clock of a machine with no synthesiser.
  uint64_t frames_pulled_ = 0;
};

// The installed machine's core.
MachineCore& Core();

}  // namespace pc
