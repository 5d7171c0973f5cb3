// Every end of a run comes back to whoever runs it, through the code that was running, so that
// what that code and its callers own is destroyed on the way.
#include "pc/services/process.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/hooks.h"
#include "pc/services/heap.h"
#include "tests/support/machine_fixture.h"

namespace {

using ProcessTest = MachineTest;

// Says at its destruction that the stack it lived on was unwound.
struct Owned {
  std::string* log;
  ~Owned() { *log += "destroyed "; }
};

std::string* restore_log = nullptr;

TEST_F(ProcessTest, EachEndUnwindsTheRunAndReturnsItsCodeAfterTheShutdown) {
  struct Case {
    const char* name;
    void (*end)();
    uint8_t code;
    const char* log;
  };
  const Case cases[] = {
      {"normal end", [] {}, 0, "destroyed shut down "},
      {"interrupt", [] { pc::EndByUserInterrupt(); }, pc::kExitUserInterrupt,
       "restored shut down destroyed "},
      {"quit", [] { pc::EndByUserQuit(); }, 0, "restored shut down destroyed "},
      {"no memory", [] { pc::AllocateBlock(pc::kLargestBlock + 1); }, pc::kExitFailure,
       "restored shut down destroyed "},
      {"requested, at a safe point",
       [] {
         pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: a recording failed");
         pc::EndAtSafePoint();
       },
       pc::kExitFailure, "restored shut down destroyed "},
  };
  for (const Case& c : cases) {
    Reset({});
    std::string log;
    restore_log = &log;
    pc::Process process(machine());
    machine().hooks().shutting_down.Listen([&log](pc::Cycles, bool&) { log += "shut down "; });
    const uint8_t code = process.Run([&] {
      pc::SetEmergencyRestore([] { *restore_log += "restored "; });
      const Owned owned{&log};
      c.end();
      // A safe point with nothing asked for goes on.
      pc::EndAtSafePoint();
    });
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(log, c.log) << c.name;
  }
}

TEST_F(ProcessTest, NothingIsAskedOfARunOnceItsProcessIsGone) {
  {
    pc::Process process(machine());
    process.RequestEarlyEnd(pc::kExitFailure, "vgashow: a recording failed");
    EXPECT_TRUE(pc::EarlyEndRequested());
  }
  EXPECT_FALSE(pc::EarlyEndRequested());
  pc::RequestEarlyEnd(pc::kExitFailure, "dropped");
  pc::EndAtSafePoint();
}

}  // namespace
