// The machine the frame benchmarks present to: PresentFrame copies into its video memory.
#pragma once

#include "pc/machine.h"

namespace bench_support {

// No synthesiser on the bus: nothing these benchmarks run plays a note.
inline pc::MachineOptions SilentMachineOptions() {
  pc::MachineOptions options;
  options.sound = false;
  return options;
}

}  // namespace bench_support
