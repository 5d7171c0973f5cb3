// libFuzzer target: register writes into each of the three OPL2 cores, through the chip's
// ports as the program makes them, with the machine's clock moving between them so that each
// core renders (and Nuked's output is resampled). The input's first byte picks the core; then
// each three bytes are a register, its value, and the samples to let pass before the next.
// The status port is read after each write, as the timers' flags are.
#include <cstddef>
#include <cstdint>

#include "pc/devices/opl2.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/port_bus.h"

namespace {

constexpr pc::OplCore kCores[] = {pc::OplCore::kNuked, pc::OplCore::kDosBox, pc::OplCore::kMame};
constexpr uint32_t kSoundRateHz = 48000;
// At most 31 samples between two writes: enough to cross a render chunk now and then.
constexpr uint8_t kWaitMask = 31;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 3001) return 0;
  pc::MachineOptions options;
  options.sound = true;
  options.opl_core = kCores[data[0] % 3];
  options.sound_rate_hz = kSoundRateHz;
  options.random_seed = 1;
  pc::Machine machine(options);
  pc::InstallMachine(&machine);
  for (size_t at = 1; at + 3 <= size; at += 3) {
    pc::PortOut(pc::kOplAddressPort, data[at]);
    pc::PortOut(pc::kOplDataPort, data[at + 1]);
    pc::PortIn(pc::kOplAddressPort);
    const uint32_t samples = data[at + 2] & kWaitMask;
    pc::RunMachineUntil(pc::MachineNow() + pc::Cycles{samples} * pc::kTimerInputHz / kSoundRateHz);
  }
  return 0;
}
