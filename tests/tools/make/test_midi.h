// Standard MIDI Files of the tests' own making.
#pragma once

#include <cstdint>
#include <vector>

namespace support {

// One track's events as they go in the file: delta times, running status where it applies.
class MidiTrack {
 public:
  MidiTrack& Tempo(uint32_t delta, uint32_t microseconds_per_quarter);
  MidiTrack& Program(uint32_t delta, int channel, int program);
  // A note on, and its note off as a note on of velocity 0 (running status carries it).
  MidiTrack& Note(uint32_t delta, int channel, int key, int velocity, uint32_t length);
  MidiTrack& Control(uint32_t delta, int channel, int controller, int value);
  // Bytes as they are, after the delta time: a message of any kind, running status or not.
  MidiTrack& Raw(uint32_t delta, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> Bytes() const;  // "MTrk", its length, its events, end of track

 private:
  void Delta(uint32_t delta);
  void Status(uint8_t status);
  std::vector<uint8_t> events_;
  uint8_t running_ = 0;
};

std::vector<uint8_t> MidiFile(int format, int division, const std::vector<MidiTrack>& tracks);

}  // namespace support
