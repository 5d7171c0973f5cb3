/*
 * Turns each completed frame into a numbered SHA-256 line and passes it to a file or to a
 * callback. Both factories build the same object, whose listeners are attached in the constructor,
 * and then set its one destination. A failed write ends the recording with the file cut back to
 * whole lines.
 */
#include "capture/frame_digests.h"

#include "capture/recording_failure.h"
#include "capture/sha256.h"

#include <utility>

namespace capture {

std::string FrameDigestLine(uint32_t number, const pc::ScreenView& screen) {
  Sha256 hash;
  // The order of the two parts is fixed by the format: swapping them would change every digest.
  // The palette counts, so a fade over unchanged pixels gives new digests.
  hash.Add(screen.pixels.data(), screen.pixels.size());
  hash.Add(screen.dac_palette.data(), screen.dac_palette.size());
  return std::to_string(number) + " " + HexDigest(hash.Finish());
}

std::unique_ptr<FrameDigests> FrameDigests::Start(pc::MachineHooks& hooks, const std::string& path,
                                                  std::string& error) {
  std::unique_ptr<FrameDigests> digests(new FrameDigests(hooks));
  if (!digests->file_.Create(path)) {
    error = "cannot create the frame digests " + path + ": " + digests->file_.Failure();
    return nullptr;
  }
  return digests;
}

std::unique_ptr<FrameDigests> FrameDigests::ToLines(pc::MachineHooks& hooks, LineSink line) {
  std::unique_ptr<FrameDigests> digests(new FrameDigests(hooks));
  digests->line_ = std::move(line);
  return digests;
}

FrameDigests::FrameDigests(pc::MachineHooks& hooks)
    : frame_listener_(hooks.frame_completed,
                      [this](pc::Cycles, const pc::ScreenView& screen) { Write(screen); }),
      shutdown_listener_(hooks.shutting_down, [this](pc::Cycles, bool& finished) {
        if (!Finish()) finished = false;
      }) {}

std::string FrameDigests::FailureLine() const {
  // Write has already counted the frame that failed, hence the 1 taken off: a failure at frame 8
  // reports 7.
  return "cannot write the frame digests " + file_.path() + ": " + file_.Failure() +
         "; the lines of the " + std::to_string(frames_ - 1) + " frames before are kept";
}

void FrameDigests::Write(const pc::ScreenView& screen) {
  // ToLines never opens the file, so with a callback nothing below is reached.
  if (line_) return line_(FrameDigestLine(++frames_, screen));
  if (!file_.is_open()) return;
  const std::string line = FrameDigestLine(++frames_, screen) + "\n";
  // The size before the write marks the end of the last whole line; a partly written line is cut
  // off back to it.
  const uint64_t whole_lines = file_.size();
  if (file_.Write(line.data(), line.size())) return;
  file_.CutBackTo(whole_lines);
  const std::string failure = FailureLine();
  // With the file closed, later frames return early and Finish has nothing to report, so the
  // failure is told once.
  file_.Close();
  EndRunForFailedRecording(failure);
}

bool FrameDigests::Finish() {
  if (!file_.is_open()) return true;
  // The close can fail as well, and only its success lets the run count as finished.
  if (file_.Close()) return true;
  EndRunForFailedRecording(FailureLine());
  return false;
}

}  // namespace capture
