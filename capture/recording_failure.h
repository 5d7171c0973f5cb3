// How a recording that could not be written ends the run: one line naming the file and why,
// saying what of it is kept.
#pragma once

#include <string>

namespace capture {

// "; the first 12.3 s are kept as a valid WAV" or "; it held nothing and is removed" for a
// file; "; it was sent the first 12.3 s" or "; it took nothing" for a pipe or a device.
std::string WhatIsKept(double seconds_kept, const std::string& kind, bool file);
// Asks for the run to end with exit 1 and `line`: the main flow ends it at its next safe point,
// or, when the run is already ending, prints the line once the shutdown under way is done.
void EndRunForFailedRecording(const std::string& line);

}  // namespace capture
