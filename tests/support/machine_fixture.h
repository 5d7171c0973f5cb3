// Each case starts from a powered-on machine with no front end of its own.
#pragma once

#include <gtest/gtest.h>

#include "pc/front_end.h"
#include "pc/machine.h"
#include "tests/support/powered_machine.h"

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(pc::MachineOptions{}); }
  void TearDown() override { pc::SetFrontEnd(nullptr); }
  void Reset(const pc::MachineOptions& options) { machine_ = &support::PowerOn(options); }
  pc::Machine& machine() { return *machine_; }

 private:
  pc::Machine* machine_ = nullptr;
};
