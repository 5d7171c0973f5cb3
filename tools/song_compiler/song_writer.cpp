/*
 * Turns a song into notation text: the title, composer and tempo, one line per instrument, then a
 * block for each track. WriteSongText writes the headings and hands each track's events to a fresh
 * TrackWriter, which appends to the same output string. The writer remembers the instrument and
 * volume in force, so it writes a change only where one occurs, and End must follow the last event
 * to close the block.
 */
#include "tools/song_compiler/song_writer.h"

#include <cstdio>

namespace tools {

namespace {

constexpr int kWordsALine = 12;

std::string Hex(uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// A dot adds half: "q" is 24 ticks and "q." is 36. A length without a name, such as 60, is written
// as its number of ticks.
std::string Length(int ticks) {
  switch (ticks) {
    case 12:
      return "e";
    case 24:
      return "q";
    case 36:
      return "q.";
    case 48:
      return "h";
    case 72:
      return "h.";
    default:
      return std::to_string(ticks);
  }
}

// Notes count from 1, so note 10 in octave 4 takes entry 9 and gives "a4". A rest is written
// without its octave.
std::string Pitch(const SongEvent& event) {
  static const char* kNames[] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};
  if (event.note == kRestNote) return "r";
  return kNames[(event.note - 1) % 12] + std::to_string(event.octave);
}

class TrackWriter {
 public:
  // Starts from the track's own settings, which its heading line already states, so a first event
  // that keeps them adds no words.
  TrackWriter(const Song& song, const SongTrack& track, std::string& out)
      : song_(song), out_(out), instrument_(track.instrument), volume_(track.volume) {}

  void Event(const SongEvent& event, const SongTrack& track) {
    // An event that sets nothing falls back to the track's value, not to the last one written.
    // After an event on another instrument, such an event therefore writes a "use" that returns to
    // the track's.
    const int instrument = event.instrument ? event.instrument : track.instrument;
    const int volume = event.volume >= 0 ? event.volume : track.volume;
    if (instrument != instrument_) {
      Word("use " + song_.instruments[static_cast<size_t>(instrument - 1)].name);
      instrument_ = instrument;
    }
    if (volume != volume_) {
      Word("volume " + std::to_string(volume));
      volume_ = volume;
    }
    Word(Pitch(event) + ":" + Length(event.duration));
  }

  // Word has already ended a line that reached twelve words, so a newline is added only after a
  // partly filled one.
  void End() {
    if (words_) out_ += "\n";
    out_ += "end\n";
  }

 private:
  void Word(const std::string& word) {
    out_ += (words_ ? " " : "  ") + word;
    if (++words_ == kWordsALine) {
      out_ += "\n";
      words_ = 0;
    }
  }

  const Song& song_;
  std::string& out_;
  int instrument_, volume_;
  int words_ = 0;
};

}  // namespace

std::string WriteSongText(const Song& song) {
  std::string out = "# Written by vgashow-make; vgashow-song(5) describes the notation.\n";
  out += "title \"" + song.title + "\"\n";
  out += "composer \"" + song.composer + "\"\n";
  out += "tempo " + std::to_string(song.tempo) + "\n\n";
  for (const SongInstrument& instrument : song.instruments) {
    out += "instrument " + instrument.name;
    for (uint8_t byte : instrument.registers) out += " " + Hex(byte);
    out += "\n";
  }
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    const SongTrack& track = song.tracks[t];
    // Instrument numbers start at 1, so the track must name an existing one; 0 would index far
    // outside the list.
    out += "\ntrack " + std::to_string(t + 1) + " " +
           song.instruments[static_cast<size_t>(track.instrument - 1)].name + " volume " +
           std::to_string(track.volume) + "\n";
    TrackWriter writer(song, track, out);
    for (const SongEvent& event : track.events) writer.Event(event, track);
    writer.End();
  }
  return out;
}

}  // namespace tools
