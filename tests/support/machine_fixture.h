// Each case starts from a powered-on machine with no front end of its own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "capture/frame_capture.h"
#include "pc/front_end.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(pc::MachineOptions{}); }
  void TearDown() override {
    pc::SetFrontEnd(nullptr);
    capture::StopFrameCapture();
  }
  void Reset(const pc::MachineOptions& options) {
    pc::SetFrontEnd(nullptr);
    pc::ResetMachine(options);
  }
};

// Records what the platform asks of a front end; a key wait is answered with `answer`.
class RecordingFrontEnd : public pc::FrontEnd {
 public:
  void FrameCompleted() override { ++frames; }
  void WaitForKey() override {
    ++waits;
    pc::QueueKey(answer);
  }
  void Delay(uint16_t milliseconds) override { delays.push_back(milliseconds); }
  void KeyPolled() override { ++polls; }
  void ScreenChanged() override {}

  pc::KeyWord answer{'x', 0x2D};
  int frames = 0;
  int waits = 0;
  int polls = 0;
  std::vector<uint16_t> delays;
};
