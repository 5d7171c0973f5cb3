#include "pc/heap.h"

#include <cstdlib>
#include <string>

#include "pc/internal/device_reset.h"
#include "pc/process.h"

namespace pc {

namespace {

// VGASHOW_FAIL_ALLOCATION=N makes the Nth allocation after a reset fail, so that tests can
// take each block away in turn.
constexpr const char* kFailAllocationVariable = "VGASHOW_FAIL_ALLOCATION";

uint32_t allocations = 0;
uint32_t failing_allocation = 0;

uint32_t FailingAllocationFromEnvironment() {
  const char* value = std::getenv(kFailAllocationVariable);
  if (!value) return 0;
  char* end = nullptr;
  const unsigned long number = std::strtoul(value, &end, 10);
  return *end == 0 ? static_cast<uint32_t>(number) : 0;
}

[[noreturn]] void OutOfMemory(uint16_t size) {
  EndProgramEarly(kExitFailure, "vgashow: out of memory: a block of " + std::to_string(size) +
                                    " bytes could not be had; free some memory and run it again");
}

}  // namespace

void ResetHeap() {
  allocations = 0;
  failing_allocation = FailingAllocationFromEnvironment();
}

// Blocks come zeroed so that a run never depends on what the host left in memory.
uint8_t* AllocateBlock(uint16_t size) {
  ++allocations;
  if (size > kLargestBlock || allocations == failing_allocation) OutOfMemory(size);
  auto* block = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
  if (!block) OutOfMemory(size);
  return block;
}

void ReleaseBlock(uint8_t* block, uint16_t) {
  std::free(block);
}

}  // namespace pc
