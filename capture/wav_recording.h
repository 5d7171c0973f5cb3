// The run's sound as a WAV file: a listener on the sound the PC renders. A file that stops
// taking the sound ends the run (exit 1) with what it took kept as a valid WAV.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// False, with `error` set to one line, when the file cannot be created.
bool StartWavRecording(const std::string& path, uint32_t rate_hz, std::string& error);

}  // namespace capture
