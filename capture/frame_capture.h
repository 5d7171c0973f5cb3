// --frames: every completed frame written as an indexed PNG, whatever front end runs, and, in a
// run whose key waits take no time, the text screen at each wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/frame_writers.h"
#include "pc/hooks.h"

namespace capture {

class FrameCapture {
 public:
  // Creates `directory` when missing. Null, with `error` set to one line, when it cannot be
  // written to. From then on each completed frame goes to DIR/000001.png, DIR/000002.png, ...,
  // and with `text_screens_at_key_waits` each key wait's text screen to DIR/text-000001.png,
  // ... With `overwrite`, the frames and text screens of an earlier run numbered beyond this
  // run's last are removed when the run ends. `threads` encode the frames (FrameWriters).
  static std::unique_ptr<FrameCapture> Start(pc::MachineHooks& hooks, const std::string& directory,
                                             bool overwrite, bool text_screens_at_key_waits,
                                             unsigned threads, std::string& error);

 private:
  FrameCapture(pc::MachineHooks& hooks, const std::string& directory, bool overwrite,
               bool text_screens_at_key_waits, unsigned threads);
  void CaptureFrame(const pc::ScreenView& screen);
  bool FinishFrames();
  void CaptureTextScreen(const pc::ScreenView& screen);
  void RemoveEarlierCaptures();

  std::string directory_;
  bool overwrite_;
  bool text_screens_at_key_waits_;
  bool failed_ = false;
  uint32_t text_screens_written_ = 0;
  FrameWriters writers_;
  pc::ScopedListener<pc::ScreenHook> frame_listener_;
  pc::ScopedListener<pc::ScreenHook> key_wait_listener_;
  pc::ScopedListener<decltype(pc::MachineHooks::shutting_down)> shutdown_listener_;
};

}  // namespace capture
