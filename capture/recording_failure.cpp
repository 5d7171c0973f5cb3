#include "capture/recording_failure.h"

#include <cstdio>

#include "pc/process.h"

namespace capture {

std::string WhatIsKept(double seconds_kept, const std::string& kind) {
  if (seconds_kept <= 0) return "; it held nothing and is removed";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", seconds_kept);
  return std::string("; the first ") + seconds + " s are kept as a valid " + kind;
}

void EndRunForFailedRecording(const std::string& line) {
  if (!pc::ProgramEnding()) pc::EndProgramEarly(pc::kExitFailure, "vgashow: " + line);
  std::fprintf(stderr, "vgashow: %s\n", line.c_str());
}

}  // namespace capture
