/*
 * Collects port accesses through a listener that holds this object's address, so the destructor
 * must take it off the hook before the vector goes.
 */
#include "tests/music/bus_trace.h"

namespace music_test {

BusTrace::BusTrace() {
  accesses_.reserve(1 << 16);
  listener_ = pc::Hooks().port_access.Listen(
      [this](const pc::PortAccess& access) { accesses_.push_back(access); });
}

BusTrace::~BusTrace() {
  pc::Hooks().port_access.Forget(listener_);
}

std::vector<RegisterWrite> BusTrace::OplWrites() const {
  std::vector<RegisterWrite> writes;
  // -1 means no address is waiting. A data write uses the address up, so a second one without a
  // new address is left out; reads in between change nothing.
  int address = -1;
  for (const pc::PortAccess& access : accesses_) {
    if (!access.is_write) continue;
    if (access.port == 0x388) address = access.value;
    if (access.port == 0x389 && address >= 0) {
      writes.emplace_back(static_cast<uint8_t>(address), access.value);
      address = -1;
    }
  }
  return writes;
}

std::vector<PortWrite> BusTrace::OtherWrites() const {
  std::vector<PortWrite> writes;
  for (const pc::PortAccess& access : accesses_) {
    if (access.is_write && access.port != 0x388 && access.port != 0x389) {
      writes.emplace_back(access.port, access.value);
    }
  }
  return writes;
}

}  // namespace music_test
