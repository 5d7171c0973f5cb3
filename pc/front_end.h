// What the emulated PC asks of the world outside it. One front end drives the machine: the
// headless one (virtual clock, scripted keys, files) or the window one (SDL2).
#pragma once

#include <cstdint>
#include <memory>

#include "pc/cycles.h"
#include "pc/screen_view.h"

namespace pc {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // A whole frame has been copied to video memory, at machine time `now`: pace, show,
  // capture. `screen` is valid for the call.
  virtual void FrameCompleted(Cycles now, const ScreenView& screen) = 0;
  // The program waits for a key and the queue is empty: return once a key is queued.
  virtual void WaitForKey() = 0;
  // WaitMilliseconds: let that much time pass.
  virtual void Delay(uint16_t milliseconds) = 0;
  // The program asked whether a key waits: a chance to take in outside events.
  virtual void KeyPolled() = 0;
  // The video mode or the text screen changed outside a frame.
  virtual void ScreenChanged() = 0;
  // The program discards every key typed so far: those still outside the machine come in
  // first, to be discarded with the rest.
  virtual void TakeWaitingKeys() {}
};

// Null restores the inert front end, which paces nothing and answers a key wait with space.
void SetFrontEnd(FrontEnd* front_end);
FrontEnd& CurrentFrontEnd();
// The program's own front end, owned here so that leaving the program can tear it down.
void InstallFrontEnd(std::unique_ptr<FrontEnd> front_end);
void ReleaseFrontEnd();

}  // namespace pc
