#include "tests/support/powered_machine.h"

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

}  // namespace support
