// How the headless front end runs: its virtual clock's pace and the keys it types.
#pragma once

#include <cstdint>

#include "frontends/key_script.h"

namespace frontends {

struct HeadlessOptions {
  // Frames per second of virtual time; 0 lets no time pass at a frame.
  uint32_t frames_per_second = 35;
  KeyScript keys;
};

}  // namespace frontends
