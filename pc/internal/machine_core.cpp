/*
 * Ties the devices to the machine's clocks. Time moves by AdvanceFlowClock, by port accesses or by
 * PullSound; each runs the timer ticks that fall due, and a tick goes through the interrupt
 * controller to the handler in vector 8. Handlers call back into the same ports, where AccessTime
 * gives them the tick's due time, so what they do is dated by the tick and not by how late it ran.
 * Ticks held back by a disabled section run when its outermost EnableInterrupts comes.
 */
#include "pc/internal/machine_core.h"

#include <algorithm>
#include <cstring>

#include "pc/port_bus.h"
#include "pc/services/bios_timer.h"
#include "pc/services/environment.h"
#include "pc/sound_volume.h"

namespace pc {

namespace {
constexpr uint64_t kPullChunkSamples = 256;

// The machine whose interrupt handler runs on this thread: the services a handler calls act on
// the machine that raised the interrupt, installed or not.
thread_local MachineCore* acting_core = nullptr;

// Puts back the previous machine on leaving, so a handler of one machine that sets off another's
// returns to its own.
class ActingAs {
 public:
  explicit ActingAs(MachineCore* core) : outer_(acting_core) { acting_core = core; }
  ~ActingAs() { acting_core = outer_; }
  ActingAs(const ActingAs&) = delete;
  ActingAs& operator=(const ActingAs&) = delete;

 private:
  MachineCore* outer_;
};
}  // namespace

MachineCore::MachineCore(const MachineOptions& machine_options)
    : options(machine_options),
      volume_percent(std::min(machine_options.volume_percent, kMaxVolumePercent)),
      environment_block(
          MakeEnvironmentBlock(machine_options.environment, machine_options.program_path)) {
  vectors[kTimerVector] = BiosTimerHandler;
  // Both are made or neither is, so code that has checked opl2 may use sound.
  if (!options.sound) return;
  sound = std::make_unique<SoundRenderer>(options, hooks.sound_rendered, volume_percent);
  opl2 = std::make_unique<Opl2>();
}

MachineCore::~MachineCore() = default;

MachineCore& Core() {
  return acting_core ? *acting_core : InstalledMachine().core();
}

void MachineCore::AdvanceFlowClock(Cycles until) {
  if (until <= flow_now_) return;
  flow_now_ = until;
  if (options.sound_pulled_by_device) return;
  // Ticks come before rendering, so that the register writes their handlers make are in before the
  // sound is rendered up to `until`.
  RunTicksDueBy(until);
  if (sound) sound->RenderTo(sound->SampleAt(until));
}

Cycles MachineCore::AccessTime() const {
  return interrupt_depth_ > 0 ? interrupt_time_ : flow_now_;
}

Cycles MachineCore::SoundTime() const {
  if (interrupt_depth_ > 0) return interrupt_time_;
  return options.sound_pulled_by_device ? device_now_ : flow_now_;
}

// Sections nest: interrupts come back with the EnableInterrupts that closes the outermost one.
// An EnableInterrupts with none open does nothing.
void MachineCore::DisableInterrupts() {
  // The lock stays held after the return, until the matching EnableInterrupts on the same thread;
  // the mutex is recursive, so sections can nest.
  mutex.lock();
  ++disabled_depth_;
}

void MachineCore::EnableInterrupts() {
  if (disabled_depth_ == 0) return;
  // Held ticks run while the mutex is still locked. Within a handler they wait for the loop in
  // DeliverHeld.
  if (--disabled_depth_ == 0 && interrupt_depth_ == 0) DeliverHeld(AccessTime());
  mutex.unlock();
}

void MachineCore::RunInInterruptContext(InterruptHandler handler, Cycles at) {
  if (!handler) return;
  // Only the outermost call sets the time: one at 900 nested in one at 800 still reads 800.
  if (interrupt_depth_++ == 0) interrupt_time_ = at;
  {
    const ActingAs acting(this);
    handler();
  }
  --interrupt_depth_;
}

// Inside a handler the processor's interrupt flag is clear, so a request waits for its return.
bool MachineCore::ProcessorAcceptsInterrupts() const {
  return disabled_depth_ == 0 && interrupt_depth_ == 0;
}

void MachineCore::DeliverHeld(Cycles at) {
  // Asked again after each handler, since a request may have come in while it ran.
  while (interrupt_controller.StartDelivery(ProcessorAcceptsInterrupts())) {
    RunInInterruptContext(vectors[kTimerVector], at);
  }
}

void MachineCore::RaiseDueTick() {
  const Cycles due = timer.NextDue();
  device_now_ = due;
  // Reloading before the handler runs lets it read the new period's count; `due` was saved first
  // because this moves NextDue on. A count the handler writes takes effect one reload later.
  timer.Reload();
  interrupt_controller.RaiseTimerLine();
  DeliverHeld(due);
}

void MachineCore::RunTicksDueBy(Cycles until) {
  while (timer.NextDue() <= until) RaiseDueTick();
  // With the standard count and `until` at 200000, ticks run at 65536, 131072 and 196608, then the
  // clock stands at 200000.
  if (until > device_now_) device_now_ = until;
}

void MachineCore::RunTicksBeforeSample(uint64_t sample) {
  while (sound->SampleAt(timer.NextDue()) < sample) RaiseDueTick();
}

void MachineCore::ChargePortAccess() {
  // Time stands still inside a handler. On the main flow the charge comes before the access
  // itself, so a tick it makes due runs its handler first.
  if (interrupt_depth_ > 0) return;
  flow_now_ += kPortAccessCycles;
  if (!options.sound_pulled_by_device) RunTicksDueBy(flow_now_);
}

void MachineCore::Observe(bool is_write, uint16_t port, uint8_t value) {
  if (hooks.port_access.Heard()) hooks.port_access.Tell({is_write, port, value, AccessTime()});
}

void MachineCore::HearOplWrite(const OplRegisterWrite& write) {
  // Taken once, so listeners and the synthesiser get the same time for the write.
  const Cycles heard = SoundTime();
  hooks.opl_write.Tell(heard, write.reg, write.value);
  sound->Write(write.reg, write.value, heard);
}

// An unclaimed port reads FFh and ignores writes; without the synthesiser its ports are
// unclaimed.
void MachineCore::PortOut(uint16_t port, uint8_t value) {
  ChargePortAccess();
  Observe(true, port, value);
  const Cycles now = AccessTime();
  switch (port) {
    case kInterruptCommandPort:
    case kInterruptMaskPort:
      if (interrupt_controller.Out(port, value)) DeliverHeld(now);
      return;
    case kTimerDataPort:
    case kTimerModePort:
      timer.Out(port, value, now);
      return;
    case kOplAddressPort:
    case kOplDataPort:
      if (!opl2) return;
      if (const auto write = opl2->Out(port, value, now)) HearOplWrite(*write);
      return;
    default:
      return;
  }
}

uint8_t MachineCore::PortIn(uint16_t port) {
  ChargePortAccess();
  const Cycles now = AccessTime();
  uint8_t value = 0xFF;
  switch (port) {
    case kInterruptCommandPort:
    case kInterruptMaskPort:
      value = interrupt_controller.In(port);
      break;
    case kTimerDataPort:
    case kTimerModePort:
      value = timer.In(port, now);
      break;
    case kOplAddressPort:
    case kOplDataPort:
      if (opl2) value = opl2->In(now);
      break;
    default:
      break;
  }
  Observe(false, port, value);
  return value;
}

void MachineCore::PullSilence(int16_t* interleaved_stereo, uint32_t frames) {
  std::memset(interleaved_stereo, 0, frames * 4u);
  frames_pulled_ += frames;
  // Worked out from the total pulled so far, so rounding does not add up from call to call.
  RunTicksDueBy(frames_pulled_ * kTimerInputHz / options.sound_rate_hz);
}

void MachineCore::PullSound(int16_t* interleaved_stereo, uint32_t frames) {
  if (!sound) {
    PullSilence(interleaved_stereo, frames);
    return;
  }
  for (;;) {
    const uint32_t taken = sound->TakeQueued(interleaved_stereo, frames);
    interleaved_stereo += 2 * taken;
    frames -= taken;
    if (frames == 0) return;
    // With 1024 samples rendered the target is 1280: ticks falling in samples up to 1279 run
    // first, then the chunk is rendered with their writes, and the loop takes from the queue
    // again.
    const uint64_t target = sound->RenderedSamples() + kPullChunkSamples;
    RunTicksBeforeSample(target);
    sound->RenderTo(target);
    sound->Flush(false);
    // The last cycle before the target sample, where main-flow writes are heard until the next
    // chunk.
    device_now_ = sound->FirstCycleOf(target) - 1;
  }
}

void MachineCore::FinishSound() {
  if (!sound) return;
  // When a device pulls the sound, the main flow's clock does not say how far it has got, so
  // nothing more is rendered here.
  if (!options.sound_pulled_by_device) sound->RenderTo(sound->SampleAt(AccessTime()));
  sound->Finish();
}

}  // namespace pc
