/*
 * Turns channel numbers into OPL2 register writes. An operator register is its group's base plus
 * an offset found through ChannelOperators and OperatorOffsets; a channel register is the base
 * plus the channel less one. SetInstrument keeps the level bytes in ChannelLevels and SetVolume
 * merges the volume into them, so a new instrument needs SetInstrument first and SetVolume after
 * it.
 */
#include "music/voices.h"

#include "music/opl_access.h"

namespace music {

// Channel 4 has operators 7 and 10, at offsets 08h and 0Bh, so its level registers are 48h and
// 4Bh.
const std::array<uint8_t, kChannelCount + 1> ChannelOperators = {0, 1, 2, 3, 7, 8, 9, 13, 14, 15};
const std::array<uint8_t, 19> OperatorOffsets = {0,    0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x10,
                                                 0x11, 0x12, 0x13, 0x14, 0x15};
// F# is 1EAh, a little sharp of the 1E5h an equal-tempered table would hold.
const std::array<uint16_t, kNoteCount + 1> FNumberTable = {
    0, 0x157, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA, 0x1EA, 0x202, 0x220, 0x241, 0x263, 0x287};

std::array<ChannelLevel, kChannelCount + 1> ChannelLevels{};

namespace {

constexpr uint8_t kCharacterGroup = 0x20;
constexpr uint8_t kLevelGroup = 0x40;
constexpr uint8_t kAttackDecayGroup = 0x60;
constexpr uint8_t kSustainReleaseGroup = 0x80;
constexpr uint8_t kFNumberLowGroup = 0xA0;
constexpr uint8_t kKeyBlockGroup = 0xB0;
constexpr uint8_t kFeedbackConnectionGroup = 0xC0;
constexpr uint8_t kWaveformGroup = 0xE0;

constexpr uint8_t kKeyOnBit = 0x20;
constexpr uint8_t kKeyScaleBits = 0xC0;

uint8_t ModulatorOffset(uint8_t channel) {
  return OperatorOffsets[ChannelOperators[channel]];
}
uint8_t CarrierOffset(uint8_t channel) {
  return OperatorOffsets[ChannelOperators[channel] + 3];
}
uint8_t ChannelRegister(uint8_t group, uint8_t channel) {
  return static_cast<uint8_t>(group + channel - 1);
}

}  // namespace

void KeyOff(uint8_t channel) {
  // Clears the octave and the top F-number bits along with the key-on bit, so KeyOn has to write
  // the whole register again.
  OplWrite(ChannelRegister(kKeyBlockGroup, channel), 0x00);
}

void KeyOn(uint8_t channel, uint8_t note, uint8_t octave) {
  // Song notes come from four bits, and 14 or 15 would read past the table.
  if (note < 1 || note > kNoteCount) return;
  const uint16_t f_number = FNumberTable[note];
  // The low byte goes first because the next write starts the note and needs the full pitch in
  // place. Note 10 in octave 4 has F-number 241h: 41h here, then 10h + 02h + 20h = 32h. The octave
  // field holds 0 to 7.
  OplWrite(ChannelRegister(kFNumberLowGroup, channel), static_cast<uint8_t>(f_number & 0xFF));
  OplWrite(ChannelRegister(kKeyBlockGroup, channel),
           static_cast<uint8_t>((octave << 2) | (f_number >> 8) | kKeyOnBit));
}

// The volume replaces the total level of the audible operators and keeps their key scaling; a
// modulating modulator shapes the timbre and keeps the instrument's own level.
void SetVolume(uint8_t channel, uint8_t volume) {
  const ChannelLevel& levels = ChannelLevels[channel];
  // The chip's level is an attenuation, 0 being loudest. Volume 48 gives 15, which with a carrier
  // byte of 8Ah writes 8Fh. A volume above 63 would wrap into the key scaling bits.
  const auto level = static_cast<uint8_t>(kLoudestVolume - volume);
  OplWrite(kLevelGroup + CarrierOffset(channel),
           static_cast<uint8_t>((levels.carrier_level & kKeyScaleBits) | level));
  const uint8_t modulator =
      levels.additive ? static_cast<uint8_t>((levels.modulator_level & kKeyScaleBits) | level)
                      : levels.modulator_level;
  OplWrite(kLevelGroup + ModulatorOffset(channel), modulator);
}

// The level registers are left to the SetVolume that must follow.
void SetInstrument(uint8_t channel, const Instrument& instrument) {
  const uint8_t modulator = ModulatorOffset(channel);
  const uint8_t carrier = CarrierOffset(channel);
  ChannelLevel& levels = ChannelLevels[channel];
  OplWrite(kCharacterGroup + modulator, instrument[0]);
  levels.modulator_level = instrument[2];
  OplWrite(kAttackDecayGroup + modulator, instrument[4]);
  OplWrite(kSustainReleaseGroup + modulator, instrument[6]);
  OplWrite(kWaveformGroup + modulator, instrument[8]);
  OplWrite(ChannelRegister(kFeedbackConnectionGroup, channel), instrument[10]);
  // Bit 0 set means both operators are heard, so SetVolume must scale the modulator too.
  levels.additive = instrument[10] & 1;
  OplWrite(kCharacterGroup + carrier, instrument[1]);
  levels.carrier_level = instrument[3];
  OplWrite(kAttackDecayGroup + carrier, instrument[5]);
  OplWrite(kSustainReleaseGroup + carrier, instrument[7]);
  OplWrite(kWaveformGroup + carrier, instrument[9]);
}

}  // namespace music
