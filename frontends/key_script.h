// The keys a headless run types: "N:KEY" once frame N has completed, "wait:KEY" for the
// program's next wait for a key with an empty queue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/services/keyboard.h"

namespace frontends {

struct KeyScript {
  struct FrameKey {
    uint32_t frame;
    pc::KeyWord key;
  };
  // In the order given; several keys may share a frame.
  std::vector<FrameKey> at_frames;
  // Answers to the waits for a key, in order.
  std::vector<pc::KeyWord> at_waits;
};

// A comma-separated list; false, with `error` naming the bad entry, when it does not parse.
bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error);

// Types a script's keys into the machine as a front end reaches the points it names.
class ScriptedKeys {
 public:
  explicit ScriptedKeys(KeyScript script) : script_(std::move(script)) {}

  // Counts the frame and types the keys scripted for it.
  void FrameCompleted();
  uint32_t frames_completed() const { return frames_completed_; }
  // Types the next answer to a wait for a key; false when the script has none left.
  bool AnswerWait();

 private:
  KeyScript script_;
  uint32_t frames_completed_ = 0;
  size_t next_wait_answer_ = 0;
};

}  // namespace frontends
