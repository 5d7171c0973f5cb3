// --frames: every completed frame written as an indexed PNG, whatever front end runs, and, in a
// run whose key waits take no time, the text screen at each wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/capture_directory.h"
#include "capture/frame_writers.h"
#include "pc/hooks.h"

namespace capture {

class FrameCapture {
 public:
  // Holds `directory` for the run, made when missing, unless `held` holds it already. Null,
  // with `error` set to one line, when it cannot be written to or another run holds it. From
  // then on each completed frame goes to DIR/000001.png, DIR/000002.png, ...,
  // and with `text_screens_at_key_waits` each key wait's text screen to DIR/text-000001.png,
  // ... With `overwrite`, the frames and text screens of an earlier run numbered beyond this
  // run's last are removed when the run ends. `threads` encode the frames (FrameWriters).
  static std::unique_ptr<FrameCapture> Start(pc::MachineHooks& hooks, const std::string& directory,
                                             bool overwrite, bool text_screens_at_key_waits,
                                             unsigned threads, std::string& error,
                                             std::unique_ptr<CaptureDirectoryLock> held = {});

 private:
  FrameCapture(pc::MachineHooks& hooks, const std::string& directory,
               std::unique_ptr<CaptureDirectoryLock> held, bool overwrite,
               bool text_screens_at_key_waits, unsigned threads);
  void CaptureFrame(const pc::ScreenView& screen);
  bool FinishFrames();
  void CaptureTextScreen(const pc::ScreenView& screen);
  void RemoveEarlierCaptures();

  // Let go of last, once the frames are written and the earlier ones removed.
  std::unique_ptr<CaptureDirectoryLock> held_;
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
