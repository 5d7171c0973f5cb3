// Voice control: instruments, volumes and notes on the chip's nine melodic channels
// (numbered 1 to 9).
#pragma once

#include <array>
#include <cstdint>

namespace music {

inline constexpr int kChannelCount = 9;
inline constexpr uint8_t kNoteCount = 12;
inline constexpr uint8_t kLoudestVolume = 63;

// The register values of one instrument, modulator and carrier interleaved: 20h, 40h, 60h, 80h
// and E0h groups (modulator first, then carrier), then the channel's C0h.
using Instrument = std::array<uint8_t, 11>;

// Per channel 1 to 9 (index 0 unused): the number of its modulator in OperatorOffsets; the
// carrier's is that plus 3.
extern const std::array<uint8_t, kChannelCount + 1> ChannelOperators;
// Operators 1 to 18 (index 0 unused): offsets from each operator register group's base.
extern const std::array<uint8_t, 19> OperatorOffsets;
// Notes 1 to 12, C to B (index 0 unused): 10-bit F-numbers.
extern const std::array<uint16_t, kNoteCount + 1> FNumberTable;

struct ChannelLevel {
  uint8_t modulator_level = 0;
  uint8_t carrier_level = 0;
  uint8_t additive = 0;
};
// Channels 1 to 9 (index 0 unused): the level bytes of the instrument last loaded.
extern std::array<ChannelLevel, kChannelCount + 1> ChannelLevels;

void KeyOff(uint8_t channel);
// A note outside 1..12 plays nothing.
void KeyOn(uint8_t channel, uint8_t note, uint8_t octave);
void SetVolume(uint8_t channel, uint8_t volume);
void SetInstrument(uint8_t channel, const Instrument& instrument);

}  // namespace music
