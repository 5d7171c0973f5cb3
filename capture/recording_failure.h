// How a recording that could not be written ends the run: one line naming the file and why,
// saying what of it is kept.
#pragma once

#include <string>

namespace capture {

// "; the first 12.3 s are kept as a valid WAV" or "; it held nothing and is removed".
std::string WhatIsKept(double seconds_kept, const std::string& kind);
// Ends the run with exit 1 and `line`, or, when the run is already ending, prints `line` and
// returns, so that the shutdown under way finishes.
void EndRunForFailedRecording(const std::string& line);

}  // namespace capture
