/*
 * Checks that memory blocks can be had up to the largest size, and that a failed allocation ends
 * the program in good order. The failing cases run in a child process, where the emergency restore
 * must speak before the out-of-memory message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "pc/services/heap.h"
#include "pc/services/process.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/powered_machine.h"

namespace {

using HeapDeathTest = MachineTest;

// Writes to stderr because that is the output EXPECT_EXIT matches.
void SayRestored() {
  std::fputs("restored\n", stderr);
}

TEST_F(MachineTest, BlocksUpToTheLargestSizeCanBeHadAndReleased) {
  for (uint16_t size : {uint16_t{1}, uint16_t{64000}, pc::kLargestBlock}) {
    uint8_t* block = pc::AllocateBlock(size);
    ASSERT_NE(block, nullptr);
    // The first and last bytes are written to show that the block is usable over its full size.
    block[0] = 1;
    block[size - 1] = 2;
    pc::ReleaseBlock(block, size);
  }
}

TEST_F(HeapDeathTest, ABlockTooLargeEndsTheProgramAfterTheRestore) {
  EXPECT_EXIT(support::RunAsProgram(support::PowerOn(),
                                    [] {
                                      pc::SetEmergencyRestore(SayRestored);
                                      pc::AllocateBlock(pc::kLargestBlock + 1);
                                    }),
              ::testing::ExitedWithCode(pc::kExitFailure), "restored\nvgashow: out of memory");
}

TEST_F(HeapDeathTest, TheTestHookTakesTheNthBlockAway) {
  EXPECT_EXIT(
      {
        pc::MachineOptions options;
        options.failing_allocation = 3;
        support::RunAsProgram(support::PowerOn(options), [] {
          pc::SetEmergencyRestore(SayRestored);
          // Allocations count from 1: two succeed, and the third ends the program before "got 3"
          // is printed.
          for (int i = 1; i <= 3; ++i) {
            pc::AllocateBlock(100);
            std::fprintf(stderr, "got %d\n", i);
          }
        });
      },
      ::testing::ExitedWithCode(pc::kExitFailure),
      "got 1\ngot 2\nrestored\nvgashow: out of memory: a block of 100 bytes");
}

}  // namespace
