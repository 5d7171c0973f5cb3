/*
 * Forwards a Machine's calls to the core it owns, and keeps the pointer to the installed machine
 * that the free functions act on. The pointer is borrowed: installing a machine passes on no
 * ownership.
 */
#include "pc/machine.h"

#include <ctime>

#include "pc/internal/machine_core.h"

namespace pc {

namespace {
// The one thing of the PC that lives at file scope: which machine the system's procedures act
// on.
Machine* installed_machine = nullptr;
}  // namespace

Machine::Machine(const MachineOptions& options) : core_(std::make_unique<MachineCore>(options)) {}

Machine::~Machine() {
  // Destroying a machine that isn't the installed one leaves the pointer alone.
  if (installed_machine == this) installed_machine = nullptr;
}

const MachineOptions& Machine::options() const {
  return core_->options;
}

MachineHooks& Machine::hooks() {
  return core_->hooks;
}

Cycles Machine::Now() const {
  // The core's own mutex, as MachineLock would take the installed machine's instead.
  const std::lock_guard<std::recursive_mutex> held(core_->mutex);
  return core_->AccessTime();
}

void Machine::RunUntil(Cycles until) {
  const std::lock_guard<std::recursive_mutex> held(core_->mutex);
  core_->AdvanceFlowClock(until);
}

void Machine::PullSound(int16_t* interleaved_stereo, uint32_t frames) {
  const std::lock_guard<std::recursive_mutex> held(core_->mutex);
  core_->PullSound(interleaved_stereo, frames);
}

ScreenView Machine::screen() const {
  return core_->vga.View(core_->text_screen);
}

void InstallMachine(Machine* machine) {
  installed_machine = machine;
}

Machine& InstalledMachine() {
  // A machine must be installed by now: null is not checked for.
  return *installed_machine;
}

const MachineOptions& CurrentMachineOptions() {
  return Core().options;
}

uint32_t HostTimeOfDayCentiseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // 13:05:09.42 gives (46800 + 300 + 9) * 100 + 42 = 4710942.
  return static_cast<uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
                               now.tv_nsec / 10000000);
}

}  // namespace pc
