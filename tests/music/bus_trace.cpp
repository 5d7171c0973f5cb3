#include "bus_trace.h"

namespace music_test {

BusTrace::BusTrace() {
  accesses_.reserve(1 << 16);
  platform::SetPortAccessObserver(Record, this);
}

BusTrace::~BusTrace() {
  platform::SetPortAccessObserver(nullptr, nullptr);
}

void BusTrace::Record(const platform::PortAccess& access, void* context) {
  static_cast<BusTrace*>(context)->accesses_.push_back(access);
}

std::vector<RegisterWrite> BusTrace::OplWrites() const {
  std::vector<RegisterWrite> writes;
  int address = -1;
  for (const platform::PortAccess& access : accesses_) {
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
  for (const platform::PortAccess& access : accesses_) {
    if (access.is_write && access.port != 0x388 && access.port != 0x389) {
      writes.emplace_back(access.port, access.value);
    }
  }
  return writes;
}

}  // namespace music_test
