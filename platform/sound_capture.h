// The machine's sound as it is produced at the output rate, for tests, benchmarks and tools.
#pragma once

#include <cstdint>

namespace platform {

using SoundSink = void (*)(const int16_t* interleaved_stereo, uint32_t frames, void* context);

// One sink at a time; nullptr stops it. Kept across machine resets. With no sink, no --wav file
// and no audio device pulling, nothing listens and the emulator is not run at all.
void SetSoundSink(SoundSink sink, void* context);

}  // namespace platform
