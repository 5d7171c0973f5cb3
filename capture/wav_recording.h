// The run's sound as a WAV file: a listener on the sound the PC renders.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// Prints why and records nothing when the file cannot be made.
void StartWavRecording(const std::string& path, uint32_t rate_hz);

}  // namespace capture
