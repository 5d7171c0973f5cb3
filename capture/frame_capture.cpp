/*
 * Records a run as PNG files by listening to the machine's hooks. Completed frames go to the frame
 * writers, which may encode them on other threads, while text screens are written directly at key
 * waits. Once `failed_` is set, by either kind, neither is captured any more. At shutdown the
 * remaining frames are written before an earlier run's files are removed, because the removal
 * depends on how many were stored.
 */
#include "capture/frame_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/capture_directory.h"
#include "capture/recording_failure.h"
#include "capture/text_capture.h"
#include "pc/services/process.h"

namespace capture {

std::unique_ptr<FrameCapture> FrameCapture::Start(pc::MachineHooks& hooks,
                                                  const std::string& directory, bool overwrite,
                                                  bool text_screens_at_key_waits, unsigned threads,
                                                  std::string& error,
                                                  std::unique_ptr<CaptureDirectoryLock> held) {
  // A hold passed in is used as it is; only without one is the directory taken here, and Take's
  // reason then becomes the tail of the line below.
  if (!held) held = CaptureDirectoryLock::Take(directory, error);
  if (!held) {
    error = "cannot write frames to " + directory + ": " + error;
    return nullptr;
  }
  return std::unique_ptr<FrameCapture>(new FrameCapture(
      hooks, directory, std::move(held), overwrite, text_screens_at_key_waits, threads));
}

// Members are built in the order the class declares them, so the writers exist before a listener
// can call them. Destruction runs backwards: listeners first, then the writers, and the
// directory's hold last.
FrameCapture::FrameCapture(pc::MachineHooks& hooks, const std::string& directory,
                           std::unique_ptr<CaptureDirectoryLock> held, bool overwrite,
                           bool text_screens_at_key_waits, unsigned threads)
    : held_(std::move(held)),
      directory_(directory),
      overwrite_(overwrite),
      text_screens_at_key_waits_(text_screens_at_key_waits),
      writers_(directory, threads),
      frame_listener_(hooks.frame_completed,
                      [this](pc::Cycles, const pc::ScreenView& screen) { CaptureFrame(screen); }),
      key_wait_listener_(
          hooks.key_wait,
          [this](pc::Cycles, const pc::ScreenView& screen) { CaptureTextScreen(screen); }),
      shutdown_listener_(hooks.shutting_down, [this](pc::Cycles, bool& finished) {
        // `finished` is only ever lowered here, so a false set by another listener stands.
        if (!FinishFrames()) finished = false;
        RemoveEarlierCaptures();
      }) {}

namespace {

// `frames_kept` is the failed frame's index from 0, which equals the number of frames before it: a
// failure at 000005.png reports 4.
std::string FailureLine(const FrameWriteFailure& failure) {
  return "cannot write the frame " + failure.path + ": " + std::strerror(failure.error) + "; the " +
         std::to_string(failure.frames_kept) + " frames before it are kept";
}

}  // namespace

// A frame that cannot be written asks for the end, which the main flow carries out at its next
// safe point; nothing more is written meanwhile.
void FrameCapture::CaptureFrame(const pc::ScreenView& screen) {
  if (failed_) return;
  writers_.Add(screen);
  // With encoding threads the writes lag behind, so the failure found here may belong to an
  // earlier frame than `screen`; the message takes its path from the failure.
  if (const auto failure = writers_.Failure()) {
    failed_ = true;
    pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: " + FailureLine(*failure));
  }
}

// The frames still on their way are written first; a failure among them is told here once.
bool FrameCapture::FinishFrames() {
  writers_.Finish();
  const auto failure = writers_.Failure();
  // When `failed_` is already set, the run's end has been asked for with a message, so no second
  // one is given, but a frame failure still returns false.
  if (failure && !failed_) {
    failed_ = true;
    EndRunForFailedRecording(FailureLine(*failure));
  }
  return !failure;
}

void FrameCapture::CaptureTextScreen(const pc::ScreenView& screen) {
  if (!text_screens_at_key_waits_ || failed_) return;
  // Frames added before this key wait are dealt with first, so the files appear in the order of
  // the show.
  writers_.WaitUntilWritten();
  // The count rises only after a successful write, so the numbers have no gaps.
  const std::string path = directory_ + "/" + TextScreenFileName(text_screens_written_ + 1);
  if (!WriteTextPng(path, screen.text)) {
    failed_ = true;
    pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: cannot write the text screen " + path + ": " +
                                              std::strerror(errno));
    return;
  }
  ++text_screens_written_;
}

// With --overwrite, what an earlier, longer run left beyond this run's last capture goes, so
// the directory holds one run.
void FrameCapture::RemoveEarlierCaptures() {
  if (!overwrite_) return;
  // Frames are stored in order and none after a failure, so the count is also the last frame's
  // number. If an earlier run left 500 frames and this one wrote 300, 000301.png to 000500.png go;
  // with no text screens written, all earlier ones go.
  const uint32_t removed =
      RemoveCapturesBeyond(directory_, writers_.frames_written(), text_screens_written_);
  if (removed > 0) {
    std::fprintf(stderr, "vgashow: removed %u files of an earlier capture from %s\n", removed,
                 directory_.c_str());
  }
}

}  // namespace capture
