// Each case starts from a powered-on machine with no front end of its own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_capture.h"
#include "platform/front_end.h"
#include "platform/key_input.h"
#include "platform/machine.h"

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(platform::MachineOptions{}); }
  void TearDown() override {
    platform::SetFrontEnd(nullptr);
    platform::StopFrameCapture();
  }
  void Reset(const platform::MachineOptions& options) {
    platform::SetFrontEnd(nullptr);
    platform::ResetMachine(options);
  }
};

// Records what the platform asks of a front end; a key wait is answered with `answer`.
class RecordingFrontEnd : public platform::FrontEnd {
 public:
  void FrameCompleted() override { ++frames; }
  void WaitForKey() override {
    ++waits;
    platform::QueueKey(answer);
  }
  void Delay(uint16_t milliseconds) override { delays.push_back(milliseconds); }
  void KeyPolled() override { ++polls; }
  void ScreenChanged() override {}

  platform::KeyWord answer{'x', 0x2D};
  int frames = 0;
  int waits = 0;
  int polls = 0;
  std::vector<uint16_t> delays;
};
