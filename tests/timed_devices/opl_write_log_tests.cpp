// The register-write log: every data write with the cycle at which it is heard.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/machine_time.h"
#include "platform/opl_write_log.h"
#include "platform/port_bus.h"
#include "platform/ports.h"
#include "platform/timed_devices.h"

namespace {

using platform::Cycles;
using Logged = std::tuple<Cycles, uint8_t, uint8_t>;

// context must point to a vector of Logged, as Start passes it.
void Log(Cycles when, uint8_t reg, uint8_t value, void* context) {
  static_cast<std::vector<Logged>*>(context)->emplace_back(when, reg, value);
}

// Runs as the timer's handler; the last write is the end-of-interrupt, without which later ticks
// would be held back.
void WriteOnTick() {
  platform::PortOut(0x388, 0xB0);
  platform::PortOut(0x389, 0x32);
  platform::PortOut(0x20, 0x20);
}

class OplWriteLogTest : public ::testing::Test {
 protected:
  void Start(bool card) {
    platform::MachineOptions options;
    options.sound = card;
    platform::ResetTimedDevices(options);
    platform::SetOplWriteObserver(Log, &logged_);
  }
  void TearDown() override {
    // The observer holds the address of logged_, so it is unhooked before the fixture is
    // destroyed.
    platform::SetOplWriteObserver(nullptr, nullptr);
    platform::ResetTimedDevices(platform::MachineOptions{});
  }
  std::vector<Logged> logged_;
};

// A main-flow write is heard when its data reaches the bus; a tick's writes at the tick.
TEST_F(OplWriteLogTest, EachWriteCarriesTheCycleItIsHeardAt) {
  Start(true);
  platform::RunMachineUntil(1000);
  platform::PortOut(0x388, 0x20);
  platform::PortOut(0x389, 0x01);
  platform::SetVector(8, WriteOnTick);
  // Past the first tick at 65536 but short of the second at 131072, so WriteOnTick runs once.
  platform::RunMachineUntil(65536 + 10);
  // The address and data writes each cost the main flow one port access, hence two past 1000. The
  // handler's accesses add nothing to 65536.
  EXPECT_EQ(logged_, (std::vector<Logged>{{1000 + 2 * platform::kPortAccessCycles, 0x20, 0x01},
                                          {65536, 0xB0, 0x32}}));
}

TEST_F(OplWriteLogTest, AddressWritesAloneAreNotLogged) {
  Start(true);
  platform::PortOut(0x388, 0x20);
  platform::PortOut(0x388, 0x40);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(OplWriteLogTest, WithoutTheCardNothingIsHeard) {
  Start(false);
  platform::PortOut(0x388, 0x20);
  // The same kind of write is logged in the first case, so the absent card is what keeps the log
  // empty.
  platform::PortOut(0x389, 0x01);
  EXPECT_TRUE(logged_.empty());
}

}  // namespace
