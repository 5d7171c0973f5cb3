/*
 * Turns the bytes of a Standard MIDI File into a song with one track for each channel that plays
 * notes. ReadFile checks the header and walks the chunks, while ReadTrack gathers notes, tempo
 * changes and programs into one MidiFile with absolute ticks. ReadMidiSong then picks the
 * channels, converts MIDI ticks to song ticks through a TempoMap, and lays each channel out as an
 * unbroken run of notes and rests with AddEvent. Parsing failures travel up as a reason in `why`,
 * and `song` is not touched until every check has passed.
 */
#include "tools/make/midi_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace tools {

namespace {

constexpr int kPercussionChannel = 9;  // channel 10, General MIDI's drums
// Holds until the file's first tempo change: 120 quarter notes a minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;
constexpr size_t kMostTracks = 9;

struct NoteEvent {
  uint64_t tick;
  int channel;
  int key;
  int velocity;  // 0 for a note off
};

struct TempoChange {
  uint64_t tick;
  uint32_t microseconds_per_quarter;
};

struct MidiFile {
  int format = 0;
  int division = 0;
  std::vector<NoteEvent> notes;
  std::vector<TempoChange> tempos;
  std::map<int, int> programs;  // the first program of each channel
  std::string title;
};

// Keeps a reference to the vector, which must outlive it. `to` must not exceed the vector's size;
// ReadFile checks each track's length before a Reader is made.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, size_t from, size_t to)
      : bytes_(bytes), at_(from), end_(to) {}
  bool Done() const { return at_ >= end_; }
  bool Byte(uint8_t& value) {
    if (at_ >= end_) return false;
    value = bytes_[at_++];
    return true;
  }
  // Compares with what is left instead of adding first, so a huge count cannot wrap around. `at_`
  // never exceeds `end_`, which keeps the subtraction from wrapping too.
  bool Skip(uint64_t count) {
    if (count > end_ - at_) return false;
    at_ += count;
    return true;
  }
  // MIDI's variable-length number: 7 bits a byte, with the high bit set on each byte but the last.
  // The bytes 0x81 0x48 give 1 * 128 + 72 = 200. A fourth byte with its high bit still set is a
  // failure, so values stay below 2^28.
  bool Quantity(uint64_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  size_t At() const { return at_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_, end_;
};

// Does no bounds check: the caller makes sure that `count` bytes, at most 4, exist from `at`.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | b[at + i];
  return value;
}

// Appends one track's events to the shared `file`, summing delta times into absolute ticks so that
// events of different tracks can be merged later. `first` marks the track whose name becomes the
// title.
bool ReadTrack(const std::vector<uint8_t>& bytes, size_t from, size_t to, bool first,
               MidiFile& file, std::string& why) {
  Reader in(bytes, from, to);
  uint64_t tick = 0;
  uint8_t status = 0;
  while (!in.Done()) {
    uint64_t delta;
    // The comma operator sets the reason and then yields false, so one statement both explains and
    // fails.
    if (!in.Quantity(delta)) return why = "a track ends inside an event", false;
    tick += delta;
    uint8_t b;
    if (!in.Byte(b)) return why = "a track ends inside an event", false;
    if (b == 0xFF) {
      uint8_t type;
      uint64_t length;
      if (!in.Byte(type) || !in.Quantity(length)) return why = "a cut meta event", false;
      const size_t data = in.At();
      if (!in.Skip(length)) return why = "a meta event runs past its track", false;
      // End of track: bytes left in the chunk are ignored. A track without this event is accepted
      // too, when its bytes run out between two events.
      if (type == 0x2F) return true;
      if (type == 0x51 && length == 3) file.tempos.push_back({tick, BigEndian(bytes, data, 3)});
      if (type == 0x03 && first && file.title.empty())
        file.title.assign(bytes.begin() + static_cast<long>(data),
                          bytes.begin() + static_cast<long>(data + length));
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      uint64_t length;
      if (!in.Quantity(length) || !in.Skip(length)) return why = "a cut system exclusive", false;
      continue;
    }
    uint8_t first_data;
    if (b & 0x80) {
      // These messages carry no length to skip by, so the start of the next event could not be
      // found.
      if (b >= 0xF0) return why = "an unknown system message", false;
      status = b;
      if (!in.Byte(first_data)) return why = "a track ends inside an event", false;
    } else {
      // Running status: the byte read is the first data byte of a message like the last.
      if (!status) return why = "data before any status byte", false;
      first_data = b;
    }
    const int kind = status >> 4, channel = status & 0x0F;
    uint8_t second = 0;
    // Program change (0xC) and channel pressure (0xD) have one data byte, the other kinds two. A
    // wrong count here would put every later event out of step.
    if (kind != 0xC && kind != 0xD && !in.Byte(second))
      return why = "a track ends inside an event", false;
    // A note off gets velocity 0 whatever its release velocity, the same form as a note on with
    // velocity 0, which MIDI also treats as an off.
    if (kind == 0x9 || kind == 0x8)
      file.notes.push_back({tick, channel, first_data & 0x7F, kind == 0x9 ? second & 0x7F : 0});
    else if (kind == 0xC && !file.programs.count(channel))
      file.programs[channel] = first_data & 0x7F;
  }
  return true;
}

bool ReadFile(const std::vector<uint8_t>& bytes, MidiFile& file, std::string& why) {
  if (bytes.size() < 14 || BigEndian(bytes, 0, 4) != 0x4D546864)  // "MThd"
    return why = "not a Standard MIDI File", false;
  const uint32_t header = BigEndian(bytes, 4, 4);
  // A header longer than 6 bytes is accepted and its extra bytes are stepped over. The size test
  // above keeps `bytes.size() - 8` from wrapping.
  if (header < 6 || header > bytes.size() - 8) return why = "its header is cut short", false;
  file.format = static_cast<int>(BigEndian(bytes, 8, 2));
  const uint32_t tracks = BigEndian(bytes, 10, 2);
  file.division = static_cast<int>(BigEndian(bytes, 12, 2));
  if (file.format == 2)
    return why = "format 2 (independent patterns) is not played; save it as format 0 or 1", false;
  if (file.format > 2) return why = "an unknown format " + std::to_string(file.format), false;
  if (file.division & 0x8000)
    return why = "its times are SMPTE frames; save it with ticks per quarter note", false;
  if (file.division == 0) return why = "its header gives 0 ticks per quarter note", false;
  size_t at = 8 + header;
  // `at` never passes the end, because each length is checked against the bytes left before it is
  // added. A chunk whose id is not "MTrk" is stepped over by its length.
  for (uint32_t t = 0; t < tracks; ++t) {
    if (bytes.size() - at < 8)
      return why = "the file ends before its track " + std::to_string(t + 1), false;
    const uint32_t id = BigEndian(bytes, at, 4), length = BigEndian(bytes, at + 4, 4);
    if (length > bytes.size() - at - 8)
      return why = "track " + std::to_string(t + 1) + " runs past the end of the file", false;
    if (id == 0x4D54726B && !ReadTrack(bytes, at + 8, at + 8 + length, t == 0, file, why))
      return false;
    at += 8 + length;
  }
  return true;
}

// A General MIDI program family to one of the built-in FM instruments.
struct BuiltinInstrument {
  const char* name;
  std::array<uint8_t, 11> registers;
};

// InstrumentForProgram returns indexes into this table, so its order and the numbers in kFamily
// must change together.
constexpr BuiltinInstrument kInstruments[] = {
    {"piano", {0x01, 0x01, 0x4F, 0x00, 0xF3, 0xF2, 0x54, 0x55, 0x00, 0x00, 0x06}},
    {"mallet", {0x12, 0x11, 0x15, 0x80, 0xF0, 0xF0, 0x05, 0x03, 0x00, 0x00, 0x0A}},
    {"organ", {0x21, 0x21, 0x1A, 0x00, 0xF2, 0xF2, 0x11, 0x11, 0x00, 0x00, 0x01}},
    {"pluck", {0x01, 0x01, 0x1C, 0x00, 0xF6, 0xF4, 0x45, 0x46, 0x00, 0x00, 0x08}},
    {"bass", {0x00, 0x01, 0x15, 0x00, 0xF5, 0xF4, 0x33, 0x35, 0x00, 0x00, 0x0A}},
    {"strings", {0x61, 0x61, 0x1E, 0x00, 0x61, 0x62, 0x13, 0x14, 0x00, 0x00, 0x0C}},
    {"brass", {0x21, 0x21, 0x18, 0x00, 0x74, 0x83, 0x23, 0x24, 0x00, 0x00, 0x0E}},
    {"lead", {0x41, 0x41, 0x4F, 0x00, 0xF1, 0xF2, 0x73, 0x74, 0x01, 0x00, 0x06}},
};

// The 128 programs make 16 families of 8: program 33 gives 33 / 8 = 4, and kFamily[4] is 4, the
// bass.
int InstrumentForProgram(int program) {
  static constexpr int kFamily[16] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 7, 7, 5, 1, 3, 1, 1};
  return kFamily[(program & 0x7F) / 8];
}

// Absolute MIDI ticks to seconds through the tempo map.
class TempoMap {
 public:
  // Each step stores the seconds already gone at its tick, so a lookup needs one step and no
  // summing. Changes may come from several tracks, hence the sort; it is stable, so of changes at
  // one tick the last read applies afterwards.
  TempoMap(std::vector<TempoChange> changes, int division) : division_(division) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    uint64_t tick = 0;
    double seconds = 0;
    uint32_t tempo = kDefaultMicrosecondsPerQuarter;
    for (const TempoChange& change : changes) {
      seconds += double(change.tick - tick) * tempo / 1e6 / division;
      tick = change.tick;
      // A tempo of 0 is ignored and the one before it goes on. No step therefore holds 0, which
      // matters because ReadMidiSong divides by FirstTempo.
      tempo = change.microseconds_per_quarter ? change.microseconds_per_quarter : tempo;
      steps_.push_back({tick, seconds, tempo});
    }
    // Seconds steps back from the first later step, so there must be a step at tick 0 for it to
    // land on.
    if (steps_.empty() || steps_.front().tick != 0)
      steps_.insert(steps_.begin(), {0, 0,
                                     changes.empty() || changes.front().tick != 0
                                         ? kDefaultMicrosecondsPerQuarter
                                         : changes.front().microseconds_per_quarter});
  }
  uint32_t FirstTempo() const { return steps_.front().tempo; }
  // With 480 ticks a quarter note and the default tempo, tick 960 is 960 * 500000 / 1e6 / 480 = 1
  // second.
  double Seconds(uint64_t tick) const {
    auto step = std::upper_bound(steps_.begin(), steps_.end(), tick,
                                 [](uint64_t t, const Step& s) { return t < s.tick; });
    --step;
    return step->seconds + double(tick - step->tick) * step->tempo / 1e6 / division_;
  }

 private:
  struct Step {
    uint64_t tick;
    double seconds;
    uint32_t tempo;
  };
  std::vector<Step> steps_;
  int division_;
};

void AddEvent(SongTrack& track, int key, int volume, uint64_t ticks) {
  // A rest or note longer than 16 bits of ticks goes on as rests.
  while (ticks > 0) {
    const int now = static_cast<int>(std::min<uint64_t>(ticks, kLongestDuration));
    SongEvent event;
    event.duration = now;
    if (key < 0) {
      event.note = kRestNote;
      event.octave = 4;
    } else {
      // Key 60 becomes octave 60 / 12 - 1 = 4 and note 1, as notes count from 1. Keys outside
      // octaves 0 to 7 keep their note and move to the nearest octave: key 127 would be octave 9
      // and plays in 7.
      int octave = key / 12 - 1;
      octave = std::clamp(octave, 0, 7);
      event.note = static_cast<uint8_t>(key % 12 + 1);
      event.octave = static_cast<uint8_t>(octave);
      event.volume = volume;
    }
    track.events.push_back(event);
    ticks -= now;
    key = -1;
  }
}

}  // namespace

bool ReadMidiSong(const std::vector<uint8_t>& bytes, const std::string& name, Song& song,
                  std::vector<std::string>& notes, std::string& error) {
  MidiFile file;
  std::string why;
  if (!ReadFile(bytes, file, why)) {
    error = name + ": " + why;
    return false;
  }
  std::set<int> channels, dropped;
  // Velocity 0 is passed over, so a channel with nothing but note offs gets no track.
  for (const NoteEvent& note : file.notes)
    if (note.velocity > 0)
      (note.channel == kPercussionChannel ? dropped : channels).insert(note.channel);
  if (channels.empty()) {
    error = name + (dropped.empty() ? ": the file has no notes"
                                    : ": the file has only drums (channel 10), which FM tracks "
                                      "do not play");
    return false;
  }
  if (channels.size() > kMostTracks) {
    std::string list;
    for (int c : channels) list += (list.empty() ? "" : ", ") + std::to_string(c + 1);
    error = name + ": notes on " + std::to_string(channels.size()) + " channels (" + list +
            "); the show plays at most 9: merge or remove " +
            std::to_string(channels.size() - kMostTracks);
    return false;
  }
  if (!dropped.empty())
    notes.push_back(name + ": channel 10 (drums) dropped; FM tracks play notes");

  const TempoMap tempo(file.tempos, file.division);
  song = Song{};
  // The tempo is in song ticks a second: 24 * 1e6 / 500000 = 48 at the default. Later tempo
  // changes do not alter it; they show up as longer or shorter events.
  song.tempo =
      std::clamp(static_cast<int>(std::lround(kTicksPerQuarter * 1e6 / tempo.FirstTempo())),
                 kLowestTempo, kHighestTempo);
  song.tempo_line = 0;
  song.title = file.title.substr(0, 32);
  for (char& c : song.title)
    if (c < 32 || c > 126) c = ' ';
  if (song.title.empty()) song.title = std::filesystem::path(name).stem().string().substr(0, 32);
  song.composer = "from a MIDI file";
  // Rounds the absolute time, not each duration, so rounding errors do not add up along a track.
  auto song_tick = [&](uint64_t midi_tick) {
    return static_cast<uint64_t>(std::llround(tempo.Seconds(midi_tick) * song.tempo));
  };

  std::vector<NoteEvent> events = file.notes;
  // Tracks were read one after another, so their events must be merged by time. The stable sort
  // keeps file order within one tick.
  std::stable_sort(events.begin(), events.end(),
                   [](const NoteEvent& a, const NoteEvent& b) { return a.tick < b.tick; });
  uint64_t end = 0;
  // Takes in note offs and the drum channel's events as well, though the drums get no track.
  for (const NoteEvent& e : events) end = std::max(end, song_tick(e.tick));
  std::map<int, int> instrument_of;  // built-in instrument index to song instrument number
  bool overlapped = false;
  for (int channel : channels) {
    const int builtin =
        InstrumentForProgram(file.programs.count(channel) ? file.programs[channel] : 0);
    // Channels whose programs lead to the same built-in share one song instrument. Instrument
    // numbers start at 1, hence the size after the push.
    if (!instrument_of.count(builtin)) {
      song.instruments.push_back({kInstruments[builtin].name, kInstruments[builtin].registers, 0});
      instrument_of[builtin] = static_cast<int>(song.instruments.size());
    }
    SongTrack track;
    track.instrument = instrument_of[builtin];
    track.volume = 63;
    // One voice a channel: the newest note sounds; a note off of another key changes nothing.
    uint64_t at = 0;
    int sounding = -1, volume = 0;
    // Each change first writes out the stretch from `at` to `now` with what sounded until then, a
    // rest when `sounding` is -1. A note on at 24 and off at 48 in a song ending at 72 gives rest
    // 24, note 24, rest 24. Changes on the same song tick add no event, so the last one decides.
    for (const NoteEvent& e : events) {
      if (e.channel != channel) continue;
      const uint64_t now = song_tick(e.tick);
      if (e.velocity > 0) {
        overlapped |= sounding >= 0;
        if (now > at) AddEvent(track, sounding, volume, now - at);
        at = std::max(at, now);
        sounding = e.key;
        // Scales 0..127 to 0..63, rounded to nearest: velocity 64 gives (4032 + 63) / 127 = 32,
        // and 127 gives 63.
        volume = (e.velocity * 63 + 63) / 127;
      } else if (e.key == sounding) {
        if (now > at) AddEvent(track, sounding, volume, now - at);
        at = std::max(at, now);
        sounding = -1;
      }
    }
    // Every track ends with the song, so that all start over together.
    if (end > at) AddEvent(track, sounding, volume, end - at);
    // Happens when `end` is 0, with every event on song tick 0. Each track then gets the same
    // one-tick rest, so none is empty.
    if (track.events.empty()) AddEvent(track, -1, 0, 1);
    song.tracks.push_back(std::move(track));
  }
  if (overlapped) notes.push_back(name + ": chords on one channel play their newest note only");
  return true;
}

}  // namespace tools
