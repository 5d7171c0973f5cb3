#include "pc/hooks.h"

namespace pc {

MachineHooks& Hooks() {
  static MachineHooks hooks;
  return hooks;
}

}  // namespace pc
