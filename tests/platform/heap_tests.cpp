/*
 * Checks that blocks up to the largest size can be used, and that a failed allocation runs the
 * emergency restore, prints its message and exits with the failure code, in that order. The
 * failing cases run in child processes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "machine_fixture.h"
#include "platform/heap.h"
#include "platform/program.h"

namespace {

using HeapDeathTest = MachineTest;

void SayRestored() {
  std::fputs("restored\n", stderr);
}

TEST_F(MachineTest, BlocksUpToTheLargestSizeCanBeHadAndReleased) {
  for (uint16_t size : {uint16_t{1}, uint16_t{64000}, platform::kLargestBlock}) {
    uint8_t* block = platform::AllocateBlock(size);
    ASSERT_NE(block, nullptr);
    // Writing both ends shows the block has its full length; at size 1 they are the same byte.
    block[0] = 1;
    block[size - 1] = 2;
    platform::ReleaseBlock(block, size);
  }
}

TEST_F(HeapDeathTest, ABlockTooLargeEndsTheProgramAfterTheRestore) {
  EXPECT_EXIT(
      {
        platform::SetEmergencyRestore(SayRestored);
        platform::AllocateBlock(platform::kLargestBlock + 1);
      },
      ::testing::ExitedWithCode(platform::kExitFailure), "restored\nvgashow: out of memory");
}

TEST_F(HeapDeathTest, TheTestHookTakesTheNthBlockAway) {
  // The variable is set in the child process, so other tests do not see it.
  EXPECT_EXIT(
      {
        setenv("VGASHOW_FAIL_ALLOCATION", "3", 1);
        platform::ResetMachine(platform::MachineOptions{});
        platform::SetEmergencyRestore(SayRestored);
        for (int i = 1; i <= 3; ++i) {
          // The third call never returns, so "got 3" is not printed.
          platform::AllocateBlock(100);
          std::fprintf(stderr, "got %d\n", i);
        }
      },
      ::testing::ExitedWithCode(platform::kExitFailure),
      "got 1\ngot 2\nrestored\nvgashow: out of memory: a block of 100 bytes");
}

}  // namespace
