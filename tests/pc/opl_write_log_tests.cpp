// The register-write log: every data write with the cycle at which it is heard.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/port_bus.h"
#include "pc/services/interrupts.h"
#include "pc/services/sound.h"
#include "tests/support/powered_machine.h"

namespace {

using pc::Cycles;
using Logged = std::tuple<Cycles, uint8_t, uint8_t>;

void Log(Cycles when, uint8_t reg, uint8_t value, void* context) {
  static_cast<std::vector<Logged>*>(context)->emplace_back(when, reg, value);
}

// Runs as the vector 8 handler: it selects register 0xB0, gives it 0x32, then sends
// end-of-interrupt (0x20) to the interrupt controller at port 0x20.
void WriteOnTick() {
  pc::PortOut(0x388, 0xB0);
  pc::PortOut(0x389, 0x32);
  pc::PortOut(0x20, 0x20);
}

class OplWriteLogTest : public ::testing::Test {
 protected:
  void Start(bool card) {
    pc::MachineOptions options;
    options.sound = card;
    support::PowerOn(options);
    listener_ = pc::Hooks().opl_write.Listen(
        [this](pc::Cycles when, uint8_t reg, uint8_t value) { Log(when, reg, value, &logged_); });
  }
  // The listener captures this fixture, so it must be forgotten before the fixture is destroyed.
  void TearDown() override {
    pc::Hooks().opl_write.Forget(listener_);
    support::PowerOn(pc::MachineOptions{});
  }
  std::vector<Logged> logged_;
  pc::ListenerId listener_ = 0;
};

// A main-flow write is heard when its data reaches the bus; a tick's writes at the tick.
TEST_F(OplWriteLogTest, EachWriteCarriesTheCycleItIsHeardAt) {
  Start(true);
  pc::RunMachineUntil(1000);
  pc::PortOut(0x388, 0x20);
  pc::PortOut(0x389, 0x01);
  pc::SetVector(8, WriteOnTick);
  // Ten cycles past the tick at 65536 is enough for one tick and far too short for a second.
  pc::RunMachineUntil(65536 + 10);
  // The address and data writes each take kPortAccessCycles, so a pair begun at 1000 is logged two
  // accesses later. The tick's pair carries 65536 itself, with no access time added.
  EXPECT_EQ(logged_, (std::vector<Logged>{{1000 + 2 * pc::kPortAccessCycles, 0x20, 0x01},
                                          {65536, 0xB0, 0x32}}));
}

TEST_F(OplWriteLogTest, AddressWritesAloneAreNotLogged) {
  Start(true);
  pc::PortOut(0x388, 0x20);
  pc::PortOut(0x388, 0x40);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(OplWriteLogTest, WithoutTheCardNothingIsHeard) {
  Start(false);
  pc::PortOut(0x388, 0x20);
  // A data write is needed here, since an address write alone would leave the log empty even with
  // the card.
  pc::PortOut(0x389, 0x01);
  EXPECT_TRUE(logged_.empty());
}

}  // namespace
