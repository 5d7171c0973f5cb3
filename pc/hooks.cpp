/*
 * Reaches the hooks of whichever machine is installed, through its core.
 */
#include "pc/hooks.h"

#include "pc/internal/machine_core.h"

namespace pc {

MachineHooks& Hooks() {
  return Core().hooks;
}

}  // namespace pc
