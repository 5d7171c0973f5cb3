/*
 * Turns a Song into the bytes of the stored format: a 103-byte header, 19 bytes per instrument,
 * then each track as a length and its events. No range is tested here, so the song must have
 * passed its checks first.
 */
#include "tools/song_compiler/song.h"

namespace tools {

namespace {

// Longer text is cut at `width`, which keeps the fields after it at fixed offsets.
void AppendPadded(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? text[i] : ' ');
}

// High byte first: 300 becomes 0x01, 0x2C.
void AppendBigEndian16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

}  // namespace

std::vector<uint8_t> EncodeSong(const Song& song) {
  std::vector<uint8_t> out = {'F', 'M', '9', '@'};
  AppendPadded(out, song.title, 32);
  AppendPadded(out, song.composer, 64);
  out.push_back(static_cast<uint8_t>(song.instruments.size()));
  out.push_back(static_cast<uint8_t>(song.tracks.size()));
  out.push_back(static_cast<uint8_t>(song.tempo));
  for (const SongInstrument& instrument : song.instruments) {
    AppendPadded(out, instrument.name, 8);
    out.insert(out.end(), instrument.registers.begin(), instrument.registers.end());
  }
  for (const SongTrack& track : song.tracks) {
    // The length counts bytes, not events, and leaves out its own two.
    AppendBigEndian16(out, static_cast<int>(track.events.size() * 5));
    for (const SongEvent& event : track.events) {
      // Here 0 and -1 give way to the track's own instrument and volume.
      out.push_back(static_cast<uint8_t>(event.instrument ? event.instrument : track.instrument));
      out.push_back(static_cast<uint8_t>(event.volume >= 0 ? event.volume : track.volume));
      // C in octave 4 is stored as 0x41.
      out.push_back(static_cast<uint8_t>(event.octave << 4 | event.note));
      AppendBigEndian16(out, event.duration);
    }
  }
  return out;
}

}  // namespace tools
