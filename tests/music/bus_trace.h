// Records every port access of the machine while it lives.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pc/hooks.h"
#include "pc/port_bus.h"

namespace music_test {

using RegisterWrite = std::pair<uint8_t, uint8_t>;
using PortWrite = std::pair<uint16_t, uint8_t>;

class BusTrace {
 public:
  BusTrace();
  ~BusTrace();
  BusTrace(const BusTrace&) = delete;
  BusTrace& operator=(const BusTrace&) = delete;

  const std::vector<pc::PortAccess>& Accesses() const { return accesses_; }
  void Clear() { accesses_.clear(); }
  // The OPL2 register writes: each address write paired with the data write after it.
  std::vector<RegisterWrite> OplWrites() const;
  // Writes to every port but the OPL2's.
  std::vector<PortWrite> OtherWrites() const;

 private:
  pc::ListenerId listener_ = 0;
  std::vector<pc::PortAccess> accesses_;
};

}  // namespace music_test
