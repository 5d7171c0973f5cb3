#include "tests/support/powered_machine.h"

#include <cstdlib>

#include "pc/services/process.h"

namespace support {

// Never destroyed at exit: a death test's process may end with an audio thread still pulling
// sound from it.
pc::Machine& PowerOn(const pc::MachineOptions& options) {
  static pc::Machine* machine = nullptr;
  delete machine;
  machine = new pc::Machine(options);
  pc::InstallMachine(machine);
  return *machine;
}

void RunAsProgram(pc::Machine& machine, const std::function<void()>& run) {
  // Never destroyed either, for the same reason.
  auto* process = new pc::Process(machine);
  process->WatchUserInterrupts();
  std::exit(process->Run(run));
}

}  // namespace support
