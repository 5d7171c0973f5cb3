// Songs made for a test, in the stored format, and the loading of them through the DataStream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "music/voices.h"

namespace music_test {

struct TestEvent {
  uint8_t instrument;
  uint8_t volume;
  uint8_t note;
  uint8_t octave;
  uint16_t duration;
};

struct TestSong {
  uint8_t tempo = 54;
  std::vector<music::Instrument> instruments;
  std::vector<std::vector<TestEvent>> tracks;

  std::vector<uint8_t> Bytes() const;
};

// The instruments of the show's song: voxsynth, elecvibe, marimba.
extern const music::Instrument kVoxsynth;
extern const music::Instrument kElecvibe;
extern const music::Instrument kMarimba;

// Three tracks of 4608 ticks each at tempo 54, track t on instrument t.
TestSong ThreeTrackSong();
std::optional<TestSong> ParseSong(const std::vector<uint8_t>& block);
// The first 2911 bytes of the build's media stream, if it has been built.
std::optional<std::vector<uint8_t>> StoredSongBlock();

// Writes `bytes` to a file of its own and opens it as the shell's DataStream.
void OpenAsDataStream(const std::vector<uint8_t>& bytes);
// Reads `count` bytes more from the DataStream; nullopt when the read fails.
std::optional<std::vector<uint8_t>> ReadMore(uint16_t count);

}  // namespace music_test
