// How far a long recording has come, kept up to date on one line of the terminal.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// When stderr is a terminal, from now on every completed frame brings the line up to date (a
// few times a second at most), rewritten in place, and the line is taken away when the program
// leaves. Does nothing when stderr is not a terminal: a log file gets no progress lines.
void ShowRecordingProgress(uint32_t total_frames);
// The line itself: frames done of the total, the real time taken, and the time left at the
// pace so far.
std::string DescribeProgress(uint32_t frames_done, uint32_t total_frames, double seconds_taken);

}  // namespace capture
