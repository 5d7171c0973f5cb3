#include "pc/services/heap.h"

#include <cstdlib>
#include <string>

#include "pc/internal/machine_core.h"
#include "pc/services/process.h"

namespace pc {

namespace {

[[noreturn]] void OutOfMemory(uint16_t size) {
  EndProgramEarly(kExitFailure, "vgashow: out of memory: a block of " + std::to_string(size) +
                                    " bytes could not be had; free some memory and run it again");
}

}  // namespace

// Blocks come zeroed so that a run never depends on what the host left in memory.
uint8_t* AllocateBlock(uint16_t size) {
  MachineCore& core = Core();
  ++core.allocations;
  if (size > kLargestBlock || core.allocations == core.options.failing_allocation) {
    OutOfMemory(size);
  }
  auto* block = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
  if (!block) OutOfMemory(size);
  return block;
}

void ReleaseBlock(uint8_t* block, uint16_t) {
  std::free(block);
}

}  // namespace pc
