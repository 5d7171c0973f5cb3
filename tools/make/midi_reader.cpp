/*
 * Turns a Standard MIDI File into a score of notes with times in seconds. ReadWhole checks the
 * header and walks the chunks, ReadTrack turns each track into messages with absolute ticks, and
 * these are sorted into one stream. Play then runs that stream once against a Clock and the state
 * of each channel, and writes the notes. The order is essential: tempo, program and controllers
 * act across tracks, so nothing can be played until all tracks are read and sorted. A failure
 * travels up as a Fault, which ReadMidiFile words as one line.
 */
#include "tools/make/midi_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace tools {

namespace {

// The tempo until the file sets one: half a second a quarter note, which is 120 a minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

constexpr int kVolumeController = 7;
constexpr int kExpressionController = 11;
constexpr int kSustainPedal = 64;
constexpr int kDataEntry = 6;
constexpr int kParameterLow = 100, kParameterHigh = 101;
// The middle of the 14-bit range 0..16383, where the wheel does not move the pitch.
constexpr int kBendCentre = 8192;
constexpr int kDefaultBendRange = 2;  // semitones each way
constexpr int kAllSoundOff = 120;
constexpr int kResetControllers = 121;
constexpr int kAllNotesOff = 123;

// At one tick, note offs go first and note ons last, so that a program change or a volume on
// any track applies to the notes that start with it, and a key struck again sounds again.
enum class Kind : uint8_t { kNoteOff, kTempo, kProgram, kControl, kBend, kNoteOn, kEnd };

// One event of any track, its tick counted from the start of the file. For a bend, `value` is the
// 14-bit wheel position. Tempo and end messages belong to no channel and carry 0 there.
struct Message {
  uint64_t tick;
  Kind kind;
  uint8_t channel;
  uint32_t value;  // key, program, controller, or microseconds a quarter
  uint8_t data;    // velocity or the controller's value
};

// The data bytes of a channel message after its status: program change and channel pressure
// have one, the others two.
int DataBytes(uint8_t status) {
  const int kind = status >> 4;
  return kind == 0xC || kind == 0xD ? 1 : 2;
}

// Reads within one track's bytes. `at_` never passes `end_`, and a read that would do so returns
// false, so a damaged track cannot reach into the next one.
class TrackReader {
 public:
  TrackReader(const std::vector<uint8_t>& bytes, size_t from, size_t to)
      : bytes_(bytes), at_(from), end_(to) {}
  bool Done() const { return at_ >= end_; }
  size_t At() const { return at_; }
  bool Byte(uint8_t& value) {
    if (at_ >= end_) return false;
    value = bytes_[at_++];
    return true;
  }
  bool Skip(uint64_t count) {
    // Compares with what is left instead of adding first, so a huge count cannot wrap around.
    if (count > end_ - at_) return false;
    at_ += count;
    return true;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool Quantity(uint64_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      // The high bit of each byte says that another follows. The bytes 0x81 0x48 give 1 << 7 |
      // 0x48 = 200.
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_, end_;
};

// The caller must have checked that `count` bytes from `at` exist; up to 4 fit the result.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | b[at + i];
  return value;
}

struct Fault {
  int track = 0;  // from 1; 0 for the file as a whole
  size_t byte = 0;
  std::string why;
};

// Appends one track's messages in file order. It stops at the end-of-track event even if bytes
// remain, and a track that simply runs out between events is accepted too.
bool ReadTrack(const std::vector<uint8_t>& bytes, size_t from, size_t to, int track,
               std::vector<Message>& messages, std::string& title, Fault& fault) {
  TrackReader in(bytes, from, to);
  uint64_t tick = 0;
  // The last channel status, for running status; 0 until the track has given one.
  uint8_t status = 0;
  auto fail = [&](size_t at, const char* why) {
    fault = {track, at, why};
    return false;
  };
  while (!in.Done()) {
    const size_t event = in.At();
    uint64_t delta;
    if (!in.Quantity(delta)) return fail(event, "a track ends inside an event");
    // Times in the file are distances from the event before, so every event adds its delta, even
    // one that is then ignored.
    tick += delta;
    const size_t at = in.At();
    uint8_t b;
    if (!in.Byte(b)) return fail(event, "a track ends inside an event");
    if (b == 0xFF) {
      uint8_t type;
      uint64_t length;
      // Type and length are read for every meta event, so that unknown ones can be stepped over.
      if (!in.Byte(type) || !in.Quantity(length)) return fail(at, "a meta event is cut short");
      const size_t data = in.At();
      if (!in.Skip(length)) return fail(at, "a meta event runs past the end of its track");
      if (type == 0x2F) {
        messages.push_back({tick, Kind::kEnd, 0, 0, 0});
        return true;
      }
      if (type == 0x51 && length == 3)
        messages.push_back({tick, Kind::kTempo, 0, BigEndian(bytes, data, 3), 0});
      // The first name in track 1 that is not empty becomes the title; names of other tracks are
      // ignored.
      if (type == 0x03 && track == 1 && title.empty())
        title.assign(bytes.begin() + static_cast<long>(data),
                     bytes.begin() + static_cast<long>(data + length));
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      uint64_t length;
      if (!in.Quantity(length) || !in.Skip(length))
        return fail(at, "a system exclusive message runs past the end of its track");
      continue;
    }
    uint8_t data[2] = {0, 0};
    int have = 0;
    if (b & 0x80) {
      if (b >= 0xF0) return fail(at, "a system message a MIDI file cannot hold");
      status = b;
    } else {
      // Running status: the byte read is the first data byte of a message like the last.
      if (!status) return fail(at, "a data byte where a status byte must be");
      data[have++] = b;
    }
    // With running status one data byte is in hand already, which completes a program change and
    // leaves one to read for a note.
    while (have < DataBytes(status))
      if (!in.Byte(data[have++])) return fail(at, "a track ends inside an event");
    const uint8_t channel = status & 0x0F;
    // Masked to 7 bits, so that a key can index the 128 entries of ChannelState::sounding whatever
    // the file holds.
    const uint8_t first = data[0] & 0x7F, second = data[1] & 0x7F;
    switch (status >> 4) {
      case 0x9:
        // A note on with velocity 0 is a note off; files use it to keep running status going.
        if (second) {
          messages.push_back({tick, Kind::kNoteOn, channel, first, second});
          break;
        }
        [[fallthrough]];
      case 0x8:
        messages.push_back({tick, Kind::kNoteOff, channel, first, 0});
        break;
      case 0xB:
        messages.push_back({tick, Kind::kControl, channel, first, second});
        break;
      case 0xC:
        messages.push_back({tick, Kind::kProgram, channel, first, 0});
        break;
      case 0xE:
        // The low seven bits come first: the bytes 0 and 64 give 64 << 7 = 8192, the centre.
        messages.push_back({tick, Kind::kBend, channel, uint32_t{second} << 7 | first, 0});
        break;
      default:  // key and channel pressure: not played
        break;
    }
  }
  return true;
}

// Ticks to seconds through the tempo changes met so far.
class Clock {
 public:
  explicit Clock(int division) : division_(division) {}
  double Seconds(uint64_t tick) const {
    // With 480 ticks a quarter at 500000 microseconds, 960 ticks are 960 * 500000 / 1e6 / 480 = 1
    // second. `tick` must not lie before the last tempo change, as the difference is unsigned; the
    // sorted messages see to that.
    return seconds_ + double(tick - tick_) * tempo_ / 1e6 / division_;
  }
  void ChangeTempo(uint64_t tick, uint32_t tempo) {
    // The time so far is fixed at the old tempo before the new one takes over; in another order
    // the past would be timed at the new tempo.
    seconds_ = Seconds(tick);
    tick_ = tick;
    // A tempo of 0 would stop time, so the old one stays.
    if (tempo) tempo_ = tempo;
  }

 private:
  int division_;
  uint64_t tick_ = 0;
  double seconds_ = 0;
  uint32_t tempo_ = kDefaultMicrosecondsPerQuarter;
};

struct ChannelState {
  int program = 0, volume = 100, expression = 127;
  int bend = kBendCentre, bend_range = kDefaultBendRange;
  // 127 and 127 select no parameter, so a data entry before any selection changes nothing.
  int parameter_low = 127, parameter_high = 127;  // the registered parameter chosen
  bool pedal = false;
  // Index in the score of the notes sounding on each key, oldest first, and of the notes whose
  // keys are up but held by the pedal.
  std::array<std::deque<size_t>, 128> sounding;
  // Indices and not pointers, because score.notes grows while these notes sound and may move in
  // memory.
  std::vector<size_t> held;
  // The semitones the bend moves a note, to the nearest: the show's notes cannot glide.
  int Shift() const {
    // With a range of 2, a wheel at 12288 gives 4096 / 8192 * 2 = 1 semitone. Halves round away
    // from the centre: 10240 gives 0.5 and so 1, 6144 gives -1.
    return static_cast<int>(std::lround(double(bend - kBendCentre) / kBendCentre * bend_range));
  }
};

// Needs the messages sorted by tick and kind. Each note is added when it starts, with its end
// still open, and is completed later through its index.
void Play(const std::vector<Message>& messages, int division, MidiScore& score) {
  Clock clock(division);
  std::array<ChannelState, kMidiChannels> channels;
  auto end_note = [&](size_t note, double now) {
    MidiNote& n = score.notes[note];
    n.end = now;
    // `released` is -1 until the key comes up. A note the pedal held keeps its earlier time: key
    // up at 2 s and pedal up at 3 s give released 2 and end 3.
    if (n.released < n.start) n.released = now;
  };
  auto release_held = [&](ChannelState& c, double now) {
    for (size_t note : c.held) end_note(note, now);
    c.held.clear();
  };
  bool tempo_seen = false;
  for (const Message& m : messages) {
    const double now = clock.Seconds(m.tick);
    ChannelState& c = channels[m.channel];
    switch (m.kind) {
      case Kind::kEnd:
        // Tracks may end at different times; the latest end sets the length.
        score.length = std::max(score.length, now);
        break;
      case Kind::kTempo:
        clock.ChangeTempo(m.tick, m.value);
        // Only the file's first tempo event counts here, and only if it stands at tick 0.
        if (!tempo_seen && m.tick == 0 && m.value) score.first_tempo = m.value;
        tempo_seen = true;
        break;
      case Kind::kProgram:
        c.program = static_cast<int>(m.value);
        break;
      case Kind::kControl:
        if (m.value == kVolumeController) c.volume = m.data;
        if (m.value == kExpressionController) c.expression = m.data;
        if (m.value == kParameterLow) c.parameter_low = m.data;
        if (m.value == kParameterHigh) c.parameter_high = m.data;
        // Data entry acts on the parameter chosen last; 0 and 0 is the bend range, and its value
        // is in whole semitones. Entries for other parameters are ignored.
        if (m.value == kDataEntry && c.parameter_low == 0 && c.parameter_high == 0)
          c.bend_range = m.data;
        if (m.value == kSustainPedal) {
          // Values from 64 up are pedal down. Letting it up ends the notes whose keys are already
          // up, while those with keys still down sound on.
          c.pedal = m.data >= 64;
          if (!c.pedal) release_held(c, now);
        }
        // Volume, program and bend range are left as they are; the pedal comes up, so the notes it
        // held must end too.
        if (m.value == kResetControllers) {
          c.expression = 127;
          c.bend = kBendCentre;
          c.pedal = false;
          release_held(c, now);
        }
        // Both controllers end every note of the channel at once, including those held by the
        // pedal.
        if (m.value == kAllNotesOff || m.value == kAllSoundOff) {
          for (auto& notes : c.sounding) {
            for (size_t note : notes) end_note(note, now);
            notes.clear();
          }
          release_held(c, now);
        }
        break;
      case Kind::kBend: {
        const int before = c.Shift();
        c.bend = static_cast<int>(m.value);
        // Small wheel movements within one semitone add no notes. Percussion is left out because
        // its key selects a drum, not a pitch.
        if (c.Shift() == before || m.channel == kPercussionChannel) break;
        // A bend to another semitone ends the channel's notes and plays them on at the new one.
        for (auto& notes : c.sounding)
          for (size_t& note : notes) {
            end_note(note, now);
            // A copy, not a reference: the push_back below may move the notes. It carries over
            // velocity, program and volume.
            MidiNote next = score.notes[note];
            next.start = next.end = now;
            next.released = -1;
            // Takes the old shift off and puts the new one on: key 62 with a shift of 2 becomes 61
            // when the shift falls to 1.
            next.key = std::clamp(next.key - before + c.Shift(), 0, 127);
            // Changes the entry in `sounding` itself, so that the coming note off ends the new
            // part. The size is taken before the push, when it is the new note's index.
            note = score.notes.size();
            score.notes.push_back(next);
          }
        break;
      }
      case Kind::kNoteOn: {
        // A key struck again ends its earlier note, as a synthesiser's voice is taken over.
        auto& on_key = c.sounding[m.value];
        // This leaves one note at most in each key's queue.
        for (size_t note : on_key) end_note(note, now);
        on_key.clear();
        on_key.push_back(score.notes.size());
        const int shift = m.channel == kPercussionChannel ? 0 : c.Shift();
        // Program, volume and expression are fixed as they stand now; later changes reach only
        // later notes. The key is stored shifted, but `sounding` is indexed by the key as struck,
        // which is what its note off names.
        score.notes.push_back({now, now, -1, m.channel,
                               std::clamp(static_cast<int>(m.value) + shift, 0, 127), m.data,
                               c.program, c.volume, c.expression});
        break;
      }
      case Kind::kNoteOff: {
        auto& on_key = c.sounding[m.value];
        // A note off without a sounding note is ignored, as after an all-notes-off.
        if (on_key.empty()) break;
        // With the pedal down only the key's release is noted; the note moves to `held` and ends
        // when the pedal comes up.
        if (c.pedal) {
          score.notes[on_key.front()].released = now;
          c.held.push_back(on_key.front());
        } else {
          end_note(on_key.front(), now);
        }
        on_key.pop_front();
        break;
      }
    }
  }
  // Notes never ended last to the file's last event.
  const double last = messages.empty() ? 0 : clock.Seconds(messages.back().tick);
  // Covers tracks without an end event, whose last message may lie later than every end seen.
  score.length = std::max(score.length, last);
  for (auto& c : channels) {
    for (auto& notes : c.sounding)
      for (size_t note : notes) end_note(note, last);
    release_held(c, last);
  }
}

// Fills the score, or describes the problem in `fault`. Faults of the header and of missing tracks
// use track 0, for which no byte position is shown.
bool ReadWhole(const std::vector<uint8_t>& bytes, MidiScore& score, Fault& fault) {
  auto fail = [&](std::string why) {
    fault = {0, 0, std::move(why)};
    return false;
  };
  if (bytes.size() < 14 || BigEndian(bytes, 0, 4) != 0x4D546864)  // "MThd"
    return fail("not a Standard MIDI File");
  const uint32_t header = BigEndian(bytes, 4, 4);
  // The header may be longer than the 6 bytes used here; its declared length decides where the
  // first track starts. At least 14 bytes are present, so the subtraction cannot wrap.
  if (header < 6 || header > bytes.size() - 8) return fail("its header is cut short");
  const int format = static_cast<int>(BigEndian(bytes, 8, 2));
  const uint32_t tracks = BigEndian(bytes, 10, 2);
  const int division = static_cast<int>(BigEndian(bytes, 12, 2));
  if (format == 2)
    return fail("format 2 (independent patterns) is not played; save it as format 0 or 1");
  if (format > 2) return fail("an unknown format " + std::to_string(format));
  // The top bit marks SMPTE timing, where the other bits are not ticks a quarter note and Clock
  // could not use them.
  if (division & 0x8000)
    return fail("its times are SMPTE frames; save it with ticks per quarter note");
  if (division == 0) return fail("its header gives 0 ticks per quarter note");
  std::vector<Message> messages;
  size_t at = 8 + header;
  for (uint32_t t = 0; t < tracks; ++t) {
    const int track = static_cast<int>(t) + 1;
    // `at` never passes the file's size, since each length is checked before it is added. A
    // skipped chunk of another kind counts towards the declared number.
    if (bytes.size() - at < 8)
      return fail("the file ends before its track " + std::to_string(track));
    const uint32_t id = BigEndian(bytes, at, 4), length = BigEndian(bytes, at + 4, 4);
    if (length > bytes.size() - at - 8) {
      fault = {track, at, "the track runs past the end of the file"};
      return false;
    }
    if (id == 0x4D54726B &&  // "MTrk"; chunks of other kinds are skipped
        !ReadTrack(bytes, at + 8, at + 8 + length, track, messages, score.title, fault))
      return false;
    at += 8 + length;
  }
  // Merges the tracks into one stream. It must be stable: a bend range is set by controllers 101,
  // 100 and 6, often at one tick, and works only in the order the file gives.
  std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.kind < b.kind;
  });
  Play(messages, division, score);
  std::stable_sort(score.notes.begin(), score.notes.end(),
                   [](const MidiNote& a, const MidiNote& b) { return a.start < b.start; });
  return true;
}

}  // namespace

// Clears the score first, so nothing of an earlier file remains. After a false return it may hold
// a title but no notes.
bool ReadMidiFile(const std::vector<uint8_t>& bytes, const std::string& name, MidiScore& score,
                  std::string& error) {
  score = MidiScore{};
  Fault fault;
  if (ReadWhole(bytes, score, fault)) return true;
  error = name + ": ";
  if (fault.track)
    error += "track " + std::to_string(fault.track) + ", byte " + std::to_string(fault.byte) + ": ";
  error += fault.why;
  return false;
}

}  // namespace tools
