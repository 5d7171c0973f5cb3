// The keys a headless run types: "N:KEY" once frame N has completed, "wait:KEY" for the
// program's next wait for a key with an empty queue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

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

}  // namespace frontends
