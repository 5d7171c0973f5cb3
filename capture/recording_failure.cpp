#include "capture/recording_failure.h"

#include <cstdio>

#include "pc/services/process.h"

namespace capture {

std::string WhatIsKept(double seconds_kept, const std::string& kind, bool file) {
  if (seconds_kept <= 0) return file ? "; it held nothing and is removed" : "; it took nothing";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", seconds_kept);
  // What a pipe's reader did with what it was sent cannot be known here.
  if (!file) return std::string("; it was sent the first ") + seconds + " s";
  return std::string("; the first ") + seconds + " s are kept as a valid " + kind;
}

void EndRunForFailedRecording(const std::string& line) {
  pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: " + line);
}

}  // namespace capture
