/*
 * The mutex lives in the installed machine's core, so a machine must be installed first.
 */
#include "pc/machine_lock.h"

#include "pc/internal/machine_core.h"

namespace pc {

std::recursive_mutex& MachineMutex() {
  return Core().mutex;
}

}  // namespace pc
