/*
 * Builds Standard MIDI Files in memory. Each event call appends a delta time and a message to the
 * track's byte list and returns the track, so calls chain in playing order. The last status byte
 * is remembered between calls, so a repeated one is left out. Headers and lengths are added only
 * when the bytes are asked for.
 */
#include "tests/tools/make/test_midi.h"

namespace support {

namespace {

// Writes the low bytes of value, highest first: 500000 in 3 bytes is 07 A1 20.
void BigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Seven bits a byte, highest group first, with the top bit set on all but the last: 200 becomes 81
// 48. The do loop makes 0 one byte, 00.
void MidiTrack::Delta(uint32_t delta) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = delta & 0x7F;
    delta >>= 7;
  } while (delta);
  while (count--) events_.push_back(static_cast<uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

void MidiTrack::Status(uint8_t status) {
  if (status != running_) events_.push_back(status);
  running_ = status;
}

MidiTrack& MidiTrack::Tempo(uint32_t delta, uint32_t microseconds_per_quarter) {
  Delta(delta);
  events_.insert(events_.end(), {0xFF, 0x51, 3});
  BigEndian(events_, microseconds_per_quarter, 3);
  // A meta event cancels running status, so the next channel message must write its status byte
  // again.
  running_ = 0;
  return *this;
}

MidiTrack& MidiTrack::Program(uint32_t delta, int channel, int program) {
  Delta(delta);
  Status(static_cast<uint8_t>(0xC0 | channel));
  events_.push_back(static_cast<uint8_t>(program));
  return *this;
}

MidiTrack& MidiTrack::Note(uint32_t delta, int channel, int key, int velocity, uint32_t length) {
  Delta(delta);
  Status(static_cast<uint8_t>(0x90 | channel));
  events_.insert(events_.end(), {static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
  Delta(length);
  Status(static_cast<uint8_t>(0x90 | channel));
  events_.insert(events_.end(), {static_cast<uint8_t>(key), 0});
  return *this;
}

MidiTrack& MidiTrack::Control(uint32_t delta, int channel, int controller, int value) {
  Delta(delta);
  Status(static_cast<uint8_t>(0xB0 | channel));
  events_.insert(events_.end(), {static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
  return *this;
}

MidiTrack& MidiTrack::Raw(uint32_t delta, const std::vector<uint8_t>& bytes) {
  Delta(delta);
  events_.insert(events_.end(), bytes.begin(), bytes.end());
  // Only a channel status is remembered; data bytes alone leave the running status as it was.
  if (!bytes.empty() && bytes[0] >= 0x80 && bytes[0] < 0xF0) running_ = bytes[0];
  return *this;
}

std::vector<uint8_t> MidiTrack::Bytes() const {
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  // The length counts the 4 bytes of the end-of-track event added below.
  BigEndian(out, static_cast<uint32_t>(events_.size() + 4), 4);
  out.insert(out.end(), events_.begin(), events_.end());
  out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
  return out;
}

std::vector<uint8_t> MidiFile(int format, int division, const std::vector<MidiTrack>& tracks) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  BigEndian(out, static_cast<uint32_t>(format), 2);
  BigEndian(out, static_cast<uint32_t>(tracks.size()), 2);
  BigEndian(out, static_cast<uint32_t>(division), 2);
  for (const MidiTrack& track : tracks) {
    const auto bytes = track.Bytes();
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace support
