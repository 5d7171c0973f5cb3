// Our FM instruments for General MIDI: one for every program and one for every percussion key
// we play, designed here for the show's two-operator voices.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tools {

struct FmInstrument {
  const char* name;                   // at most 8 characters, unique in the bank
  std::array<uint8_t, 11> registers;  // the song format's register bytes
  // Steps of 0.75 dB taken off every note's volume, so that the instruments sound alike loud.
  int trim;
};

// The instrument for a program (0..127).
const FmInstrument& InstrumentForProgram(int program);

// The 16 families of General MIDI's programs, 8 programs each, in program order.
extern const std::array<const char*, 16> kProgramFamilies;

struct FmDrum {
  const FmInstrument* instrument;  // null for a key we have no sound for
  int key;                         // the MIDI key it is played at, which sets its pitch
  double seconds;                  // how long its note is held
};

// The drum for a General MIDI percussion key (channel 10).
FmDrum DrumForKey(int key);

// Every instrument of the bank once, the programs' first.
std::span<const FmInstrument> BankInstruments();

}  // namespace tools
