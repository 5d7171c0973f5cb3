// A front end that types keys at given frames and notes each frame and each key poll.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "pc/front_end.h"
#include "pc/keyboard.h"
#include "pc/video.h"

class ShowRecorder : public pc::FrontEnd {
 public:
  // Keys queued once frame `frame` (counted from 1) has completed.
  void TypeAfterFrame(int frame, std::vector<pc::KeyWord> keys) { typed_[frame] = keys; }

  void FrameCompleted() override {
    ++frames;
    const uint8_t* memory = pc::VideoMemory();
    black.push_back(std::all_of(memory, memory + pc::kVideoMemoryBytes,
                                [](uint8_t pixel) { return pixel == 0; }));
    if (auto it = typed_.find(frames); it != typed_.end()) {
      for (const auto& key : it->second) pc::QueueKey(key);
    }
  }
  void WaitForKey() override { pc::QueueKey({' ', 0x39}); }
  void Delay(uint16_t) override {}
  void KeyPolled() override { polls_at_frame.push_back(frames); }
  void ScreenChanged() override {}

  int frames = 0;
  // Whether each completed frame was all colour 0.
  std::vector<bool> black;
  // The frame count at each poll that asked the keyboard.
  std::vector<int> polls_at_frame;

 private:
  std::map<int, std::vector<pc::KeyWord>> typed_;
};
