// The front end of a machine that has none of its own.
#pragma once

#include <cstdint>

#include "pc/front_end.h"

namespace pc {

// Until a front end is installed (tests of single devices): no pacing, and a wait for a key is
// answered with the space bar so nothing hangs.
class InertFrontEnd final : public FrontEnd {
 public:
  void FrameCompleted(Cycles, const ScreenView&) override {}
  void WaitForKey() override;
  void Delay(uint16_t milliseconds) override;
  void KeyPolled() override {}
  void ScreenChanged() override {}
};

}  // namespace pc
