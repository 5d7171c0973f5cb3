#include "tools/make/midi_song.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "music/song.h"
#include "tools/make/gm_bank.h"
#include "tools/make/voicing.h"

namespace tools {

namespace {

// A recording starts the song at the very beginning of the timer's first standard period
// (65536 cycles of its 1193182 Hz clock: the credits page takes it no time), and the timer
// takes the song's rate only when that period ends, with a tick that plays every track's first
// event. Each event is placed that much earlier than the file has it, so that it sounds on time.
constexpr double kFirstTickSeconds = 65536.0 / 1193182;
constexpr int kShortestTickRate = 40;
// A note that has sounded this long gives way to any new one: most of it is its fading.
constexpr double kTailSeconds = 1.0;  // ticks a second below which the tick is doubled
constexpr size_t kMostEvents = music::kSongBufferBytes / 5;
constexpr int kLowestKey = 12, kHighestKey = 107;  // octaves 0 to 7 of the chip's blocks
constexpr int kBackbeatKeys[] = {35, 36, 38, 40};  // kicks and snares

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

int SongTempo(uint32_t microseconds_per_quarter) {
  double rate = kTicksPerQuarter * 1e6 / microseconds_per_quarter;
  while (rate < kShortestTickRate && rate * 2 <= kHighestTempo) rate *= 2;
  return std::clamp(static_cast<int>(std::lround(rate)), kLowestTempo, kHighestTempo);
}

// General MIDI's loudness: 40 log10 of each of velocity, volume and expression over 127 in dB,
// the chip's volume steps 0.75 dB. 0 for a note that is silent.
int NoteVolume(const MidiNote& note, int trim) {
  if (note.volume == 0 || note.expression == 0) return 0;
  const double decibels =
      40 * (std::log10(note.velocity / 127.0) + std::log10(note.volume / 127.0) +
            std::log10(note.expression / 127.0));
  return std::clamp(63 - trim - static_cast<int>(std::lround(-decibels / 0.75)), 0, 63);
}

std::string ChannelList(const std::vector<int>& channels) {
  std::string list;
  for (size_t i = 0; i < channels.size(); ++i)
    list +=
        (i ? (i + 1 == channels.size() ? " and " : ", ") : "") + std::to_string(channels[i] + 1);
  return list;
}

// The channels to play, 0..15: those chosen, or the nine with the most notes.
bool ChooseChannels(const std::vector<MidiNote>& notes, const std::string& name,
                    const MidiChoices& choices, std::array<bool, kMidiChannels>& keep,
                    std::vector<std::string>& lines, std::string& error) {
  std::array<int, kMidiChannels> count{};
  for (const MidiNote& n : notes) ++count[static_cast<size_t>(n.channel)];
  std::vector<int> present;
  for (int c = 0; c < kMidiChannels; ++c)
    if (count[static_cast<size_t>(c)]) present.push_back(c);
  keep.fill(false);
  if (!choices.channels.empty()) {
    std::vector<int> empty;
    for (int c : choices.channels) {
      if (count[static_cast<size_t>(c - 1)])
        keep[static_cast<size_t>(c - 1)] = true;
      else
        empty.push_back(c - 1);
    }
    if (std::none_of(keep.begin(), keep.end(), [](bool k) { return k; })) {
      error = name + ": no notes on channel" + (empty.size() > 1 ? "s " : " ") +
              ChannelList(empty) + "; its notes are on " + ChannelList(present);
      return false;
    }
    if (!empty.empty())
      lines.push_back(name + ": no notes on channel" + (empty.size() > 1 ? "s " : " ") +
                      ChannelList(empty));
    return true;
  }
  std::vector<int> busiest = present;
  std::stable_sort(busiest.begin(), busiest.end(), [&](int a, int b) {
    return count[static_cast<size_t>(a)] > count[static_cast<size_t>(b)];
  });
  for (size_t i = 0; i < busiest.size() && i < music::kMaxTracks; ++i)
    keep[static_cast<size_t>(busiest[i])] = true;
  if (busiest.size() > music::kMaxTracks) {
    std::vector<int> left(busiest.begin() + music::kMaxTracks, busiest.end());
    std::sort(left.begin(), left.end());
    lines.push_back(name + ": notes on " + std::to_string(present.size()) +
                    " channels; the show keeps the 9 with the most notes and leaves out channel" +
                    (left.size() > 1 ? "s " : " ") + ChannelList(left) +
                    " (choose others with --channels)");
  }
  return true;
}

class SongBuilder {
 public:
  SongBuilder(Song& song, int tempo) : song_(song), tempo_(tempo) {}

  int64_t Tick(double seconds) const {
    return std::max<int64_t>(0, std::llround((seconds - kFirstTickSeconds) * tempo_));
  }

  // The song's number for an instrument of the bank, 0 when the song holds as many as it can.
  int Instrument(const FmInstrument& instrument) {
    const auto found = numbers_.find(&instrument);
    if (found != numbers_.end()) return found->second;
    if (song_.instruments.size() >= music::kInstrumentSlots) return 0;
    song_.instruments.push_back({instrument.name, instrument.registers, 0});
    return numbers_[&instrument] = static_cast<int>(song_.instruments.size());
  }

  // The voiced notes that start before `end`, each track padded with a rest to `end`.
  std::vector<SongTrack> Tracks(const std::vector<VoicedNote>& notes, int64_t end) const {
    std::vector<SongTrack> tracks;
    std::array<int, music::kMaxTracks> number;
    number.fill(-1);
    std::array<int64_t, music::kMaxTracks> at{};
    for (const VoicedNote& n : notes) {
      if (n.track < 0 || n.start >= end) continue;
      auto& index = number[static_cast<size_t>(n.track)];
      if (index < 0) {
        index = static_cast<int>(tracks.size());
        tracks.push_back({n.instrument, n.volume, {}, 0});
      }
      SongTrack& track = tracks[static_cast<size_t>(index)];
      int64_t& cursor = at[static_cast<size_t>(index)];
      Rest(track, n.start - cursor);
      Append(track, static_cast<uint8_t>(n.key % 12 + 1), static_cast<uint8_t>(n.key / 12 - 1),
             std::min(n.end, end) - n.start, n.instrument, n.volume);
      cursor = std::min(n.end, end);
    }
    for (size_t i = 0; i < tracks.size(); ++i) Rest(tracks[i], end - at[i]);
    return tracks;
  }

 private:
  // A rest keeps the instrument, volume and octave before it, as the notation writes it.
  static void Rest(SongTrack& track, int64_t ticks) {
    if (ticks <= 0) return;
    const SongEvent* last = track.events.empty() ? nullptr : &track.events.back();
    Append(track, kRestNote, last ? last->octave : 4, ticks,
           last ? last->instrument : track.instrument, last ? last->volume : track.volume);
  }

  // Longer than 16 bits of ticks goes on as rests.
  static void Append(SongTrack& track, uint8_t note, uint8_t octave, int64_t ticks, int instrument,
                     int volume) {
    while (ticks > 0) {
      SongEvent event;
      event.note = note;
      event.octave = octave;
      event.duration = static_cast<int>(std::min<int64_t>(ticks, kLongestDuration));
      event.instrument = instrument;
      event.volume = volume;
      track.events.push_back(event);
      ticks -= event.duration;
      note = kRestNote;
    }
  }

  Song& song_;
  int tempo_;
  std::map<const FmInstrument*, int> numbers_;
};

size_t EventCount(const std::vector<SongTrack>& tracks) {
  size_t count = 0;
  for (const SongTrack& t : tracks) count += t.events.size();
  return count;
}

std::string SongTitle(const std::string& title, const std::string& name) {
  std::string text = title.empty() ? std::filesystem::path(name).stem().string() : title;
  text = text.substr(0, 32);
  // The notation quotes it, and the show stores it as plain text.
  for (char& c : text)
    if (c < 32 || c > 126 || c == '"') c = ' ';
  return text;
}

// The notes from `start` for the show's length, their times from there.
std::vector<MidiNote> PlayedPart(const std::vector<MidiNote>& notes, double start) {
  std::vector<MidiNote> played;
  for (MidiNote n : notes) {
    if (n.end <= start || n.start - start >= kShowSeconds) continue;
    n.start = std::max(0.0, n.start - start);
    n.end = std::min(kShowSeconds, n.end - start);
    n.released = std::max(0.0, n.released - start);
    played.push_back(n);
  }
  return played;
}

struct LeftOut {
  size_t silent_drums = 0, over_instruments = 0;
};

// The note as the song plays it: its track is yet to be chosen. False for a note the show
// cannot sound, counted in `left_out`.
bool VoiceFor(const MidiNote& n, const MidiChoices& choices, SongBuilder& builder, VoicedNote& v,
              LeftOut& left_out) {
  v.channel = n.channel;
  v.start = builder.Tick(n.start);
  const FmInstrument* instrument;
  double end = n.end;
  if (n.channel == kPercussionChannel) {
    const FmDrum drum = DrumForKey(n.key);
    if (!drum.instrument) {
      ++left_out.silent_drums;
      return false;
    }
    instrument = drum.instrument;
    v.key = drum.key;
    v.drum = true;
    v.backbeat = std::find(std::begin(kBackbeatKeys), std::end(kBackbeatKeys), n.key) !=
                 std::end(kBackbeatKeys);
    end = std::min(kShowSeconds, n.start + drum.seconds);
  } else {
    instrument = &InstrumentForProgram(n.program);
    v.key = n.key + choices.transpose;
    while (v.key < kLowestKey) v.key += 12;
    while (v.key > kHighestKey) v.key -= 12;
  }
  v.volume = NoteVolume(n, instrument->trim);
  if (v.volume == 0) return false;
  v.instrument = builder.Instrument(*instrument);
  if (!v.instrument) {
    ++left_out.over_instruments;
    return false;
  }
  v.end = std::max(v.start + 1, builder.Tick(end));
  v.released = v.drum ? v.end : std::min(v.end, builder.Tick(n.released));
  return true;
}

// The song's tracks to `end`, or, where they would hold more events than the song buffer, to
// the latest note start at which they fit, with a line.
std::vector<SongTrack> FittedTracks(const SongBuilder& builder,
                                    const std::vector<VoicedNote>& voiced, int64_t end, int tempo,
                                    const std::string& name, std::vector<std::string>& lines) {
  std::vector<SongTrack> tracks = builder.Tracks(voiced, end);
  if (EventCount(tracks) <= kMostEvents) return tracks;
  std::vector<int64_t> starts;  // in order: the notes are
  for (const VoicedNote& v : voiced)
    if (v.track >= 0) starts.push_back(v.start);
  size_t low = 0, high = starts.size();
  while (high - low > 1) {
    const size_t middle = (low + high) / 2;
    (EventCount(builder.Tracks(voiced, starts[middle])) <= kMostEvents ? low : high) = middle;
  }
  lines.push_back(name + ": the show holds " + std::to_string(kMostEvents) +
                  " notes and rests; the song is cut at " +
                  Seconds(double(starts[low]) / tempo + kFirstTickSeconds));
  return builder.Tracks(voiced, starts[low]);
}

}  // namespace

bool MakeMidiSong(const MidiScore& score, const std::string& name, const MidiChoices& choices,
                  Song& song, std::vector<std::string>& lines, std::string& error) {
  if (score.notes.empty()) {
    error = name + ": the file has no notes";
    return false;
  }
  double last = score.length;
  for (const MidiNote& n : score.notes) last = std::max(last, n.end);
  if (choices.start > 0 && choices.start >= last) {
    error = name + ": --start " + Seconds(choices.start) + " is past the song's end at " +
            Seconds(last);
    return false;
  }
  const std::vector<MidiNote> played = PlayedPart(score.notes, choices.start);
  if (last - choices.start > kShowSeconds)
    lines.push_back(name + ": the song lasts " + Seconds(last - choices.start) +
                    (choices.start > 0 ? " from --start" : "") + "; the show plays its first " +
                    Seconds(kShowSeconds));
  std::array<bool, kMidiChannels> keep;
  if (!ChooseChannels(played, name, choices, keep, lines, error)) return false;

  song = Song{};
  song.tempo = SongTempo(score.first_tempo);
  song.title = SongTitle(score.title, name);
  song.composer = "from a MIDI file";
  SongBuilder builder(song, song.tempo);
  std::vector<VoicedNote> voiced;
  LeftOut left_out;
  for (const MidiNote& n : played) {
    VoicedNote v;
    if (keep[static_cast<size_t>(n.channel)] && VoiceFor(n, choices, builder, v, left_out))
      voiced.push_back(v);
  }
  if (voiced.empty()) {
    error = name + ": the channels played have no notes the show can sound";
    return false;
  }
  AssignVoices(voiced, music::kMaxTracks, std::llround(kTailSeconds * song.tempo));
  // The song ends with the file, so that a tune made to loop keeps its last bar.
  int64_t end = builder.Tick(std::min(kShowSeconds, last - choices.start));
  size_t unvoiced = 0;
  for (const VoicedNote& v : voiced) {
    if (v.track < 0)
      ++unvoiced;
    else
      end = std::max(end, v.end);
  }
  song.tracks = FittedTracks(builder, voiced, end, song.tempo, name, lines);
  if (unvoiced)
    lines.push_back(name + ": " + std::to_string(unvoiced) + " of " +
                    std::to_string(voiced.size()) +
                    " notes not voiced: more than 9 sound at once (the bass, the melody, kick "
                    "and snare are kept first)");
  if (left_out.silent_drums)
    lines.push_back(name + ": " + std::to_string(left_out.silent_drums) +
                    " drum notes on keys with no sound of ours, left out");
  if (left_out.over_instruments)
    lines.push_back(name + ": " + std::to_string(left_out.over_instruments) +
                    " notes of instruments past the show's 64, left out");
  return true;
}

}  // namespace tools
