#include "pc/machine_lock.h"

namespace pc {

std::recursive_mutex& MachineMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace pc
