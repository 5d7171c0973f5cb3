// Standard MIDI Files as songs: every message read at its length, chords and drums spread over
// the nine tracks, our instruments, volumes, the show's length, the options, and the notation
// written back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/tools/make/test_midi.h"
#include "tools/make/gm_bank.h"
#include "tools/make/midi_reader.h"
#include "tools/make/midi_song.h"
#include "tools/song_compiler/song_writer.h"

namespace {

using support::MidiFile;
using support::MidiTrack;

// Builds MIDI files in memory, turns them into songs and checks the notes, the lines of advice and
// the errors that come out, without playing anything. Make runs the two steps, reading and
// arranging, and keeps what both report. NotesOf and Length flatten the arranged tracks into
// absolute ticks, and TickAt gives the tick a moment in the file should fall on, so the tests can
// speak in seconds. The last tests write songs out in the notation and compile them again, and
// hold the instrument bank against the manual's table.
struct Made {
  tools::Song song;
  std::vector<std::string> lines;
  std::string error;
  bool ok = false;
};

// Arranging is skipped if reading fails, so the error is that of the step that failed and the song
// stays empty.
Made Make(const std::vector<uint8_t>& file, const tools::MidiChoices& choices = {}) {
  Made made;
  tools::MidiScore score;
  made.ok = tools::ReadMidiFile(file, "t.mid", score, made.error) &&
            tools::MakeMidiSong(score, "t.mid", choices, made.song, made.lines, made.error);
  return made;
}

// True if the text is found anywhere in one of the lines, so a test can quote just the part it
// cares about.
bool Says(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Where each note starts, in song ticks, and its key, over every track.
struct Placed {
  int64_t tick;
  int key;  // MIDI key
  std::string instrument;
  int volume;
  // By tick, then by key, so a chord comes out from its lowest key up and tests can pick notes by
  // index.
  bool operator<(const Placed& o) const { return tick != o.tick ? tick < o.tick : key < o.key; }
};

// A track stores only durations, so the start of a note is the sum of everything before it in its
// track. What an event leaves unsaid about instrument and volume is filled in from its track.
std::vector<Placed> NotesOf(const tools::Song& song) {
  std::vector<Placed> placed;
  for (const tools::SongTrack& track : song.tracks) {
    int64_t tick = 0;
    for (const tools::SongEvent& e : track.events) {
      if (e.note != tools::kRestNote) {
        // 0 means the track's own instrument; the others are numbered from 1, hence the 1 taken
        // off when the list is indexed.
        const int instrument = e.instrument ? e.instrument : track.instrument;
        // Notes run from 1 and octave 4 holds middle C: note 1 in octave 4 gives (4 + 1) * 12 + 1
        // - 1 = 60. A volume below 0 means none was set, while 0 is a volume of its own.
        placed.push_back({tick, (e.octave + 1) * 12 + e.note - 1,
                          song.instruments.at(static_cast<size_t>(instrument - 1)).name,
                          e.volume >= 0 ? e.volume : track.volume});
      }
      // Rests move the time on too; without them the notes after a gap would come out early.
      tick += e.duration;
    }
  }
  // The notes were gathered track by track, so they are in time order only within a track until
  // this sort.
  std::sort(placed.begin(), placed.end());
  return placed;
}

// Rests are counted, so this is where the track ends and not where its last note does.
int64_t Length(const tools::SongTrack& track) {
  int64_t ticks = 0;
  for (const tools::SongEvent& e : track.events) ticks += e.duration;
  return ticks;
}

// The song tick a time in the file lands on at 48 ticks a second (120 a minute): the show's
// first tick plays the song's first events 65536 timer cycles into the song.
int64_t TickAt(double seconds) {
  // 65536 / 1193182 s is about 2.64 ticks. So 0.5 s falls on 24 - 2.64, rounded to 21, and 1.0 s
  // on 45; times before the first tick are held at 0.
  return std::max<int64_t>(0, std::llround((seconds - 65536.0 / 1193182) * 48));
}

// The note after each message is on another channel than the note messages and at a key none of
// them uses. If a message took a byte too many or too few, the note would be lost or read wrong.
TEST(MidiReader, ReadsEveryMessageAtItsLengthWithAndWithoutRunningStatus) {
  // Each message, then a note on that is read right only if the message took its own bytes.
  const struct {
    const char* kind;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"note off", {0x80, 60, 0}},
      {"note off, running", {0x80, 60, 0, 0, 61, 0}},
      {"key pressure", {0xA0, 60, 10}},
      {"key pressure, running", {0xA0, 60, 10, 0, 61, 10}},
      {"controller", {0xB0, 1, 10}},
      {"controller, running", {0xB0, 1, 10, 0, 1, 20}},
      {"program change", {0xC0, 5}},
      {"program change, running", {0xC0, 5, 0, 6}},
      {"channel pressure", {0xD0, 40}},
      {"channel pressure, running", {0xD0, 40, 0, 50}},
      {"pitch bend", {0xE0, 0, 64}},
      {"pitch bend, running", {0xE0, 0, 64, 0, 0, 65}},
      {"system exclusive", {0xF0, 3, 0x7E, 0x7F, 0xF7}},
      {"escape", {0xF7, 2, 0xF8, 0xFA}},
      {"meta text", {0xFF, 0x01, 4, 'a', 'b', 'c', 'd'}},
      {"meta tempo", {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}},
  };
  for (const auto& c : cases) {
    MidiTrack track;
    // The running cases already hold a second message: a zero delay, then data bytes with no
    // status byte of their own.
    track.Raw(0, c.bytes).Note(96, 1, 72, 100, 96);
    tools::MidiScore score;
    std::string error;
    ASSERT_TRUE(tools::ReadMidiFile(MidiFile(0, 96, {track}), "t.mid", score, error))
        << c.kind << ": " << error;
    // Just one note: a note off with nothing sounding must not make one.
    ASSERT_EQ(score.notes.size(), 1u) << c.kind;
    EXPECT_EQ(score.notes[0].channel, 1) << c.kind;
    EXPECT_EQ(score.notes[0].key, 72) << c.kind;
    EXPECT_EQ(score.notes[0].velocity, 100) << c.kind;
    // The delay of 96 ticks is a quarter, 0.5 s at the default tempo, and the tempo message sets
    // that same 500000 microseconds. A start near 0 would mean the delay had been lost.
    EXPECT_GT(score.notes[0].start, 0.1) << c.kind;
  }
}

// The status byte 0x90 comes once and holds across the second Raw too, where velocity 0 ends each
// note.
TEST(MidiReader, RunningStatusCarriesANoteOnAndItsOffAsVelocityZero) {
  MidiTrack track;
  track
      .Raw(0, {0x90, 60, 100, 0, 64, 90, 0, 67, 80})  // a chord under one status byte
      .Raw(96, {60, 0, 0, 64, 0, 0, 67, 0});
  tools::MidiScore score;
  std::string error;
  ASSERT_TRUE(tools::ReadMidiFile(MidiFile(0, 96, {track}), "t.mid", score, error)) << error;
  ASSERT_EQ(score.notes.size(), 3u);
  for (const tools::MidiNote& n : score.notes) {
    EXPECT_EQ(n.start, 0);
    // 96 ticks at 96 to the quarter last 0.5 s, as no tempo is set and the default is 120 a
    // minute.
    EXPECT_NEAR(n.end, 0.5, 1e-9);
  }
}

TEST(MidiReader, NamesTheTrackAndByteOfAFaultOrNoPlaceAtAll) {
  MidiTrack one;
  one.Note(0, 0, 60, 100, 96);
  MidiTrack bad;
  bad.Raw(0, {0xF1, 0});
  MidiTrack orphan;
  orphan.Raw(0, {60, 100});
  auto cut = MidiFile(0, 96, {one});
  // The track's header still gives the full length, so the track now claims bytes past the end of
  // the file.
  cut.resize(cut.size() - 6);
  auto inside = MidiFile(1, 96, {one, one});
  // The second track's length says one byte less, so its end of track is cut.
  inside[14 + one.Bytes().size() + 7] -= 1;
  // Faults of the file as a whole name no place. The others give the track and the byte counted
  // from the start of the file: the header takes 14 bytes and a track's header 8, so the first
  // track starts at byte 14 and the first event's status, after its delay, is byte 23.
  const struct {
    std::vector<uint8_t> file;
    const char* says;
  } cases[] = {
      {MidiFile(2, 96, {one}), "t.mid: format 2"},
      {MidiFile(0, 0xE728, {one}), "t.mid: its times are SMPTE"},
      {{'M', 'T', 'h', 'd', 0}, "t.mid: not a Standard MIDI File"},
      {cut, "t.mid: track 1, byte 14: the track runs past the end of the file"},
      {MidiFile(0, 96, {bad}), "t.mid: track 1, byte 23: a system message"},
      {MidiFile(0, 96, {orphan}), "t.mid: track 1, byte 23: a data byte where a status byte"},
      {inside, "t.mid: track 2, byte 49: a meta event is cut short"},
  };
  for (const auto& c : cases) {
    tools::MidiScore score;
    std::string error;
    EXPECT_FALSE(tools::ReadMidiFile(c.file, "t.mid", score, error)) << c.says;
    // rfind from position 0 can match only at the start, so the message must begin with the text.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error << " | " << c.says;
    // A place that does not apply must be left out, not written as a zero.
    EXPECT_EQ(error.find(":0:"), std::string::npos) << error;
  }
}

// A track sounds one note at a time, so the three keys need three tracks, all starting on tick 21.
TEST(MidiSong, AChordOnOneChannelIsSpreadOverTracksInTime) {
  MidiTrack chord;
  chord.Program(0, 0, 0)
      .Raw(96, {0x90, 60, 100, 0, 64, 100, 0, 67, 100})
      .Raw(96, {60, 0, 0, 64, 0, 0, 67, 0});
  const Made made = Make(MidiFile(0, 96, {chord}));
  ASSERT_TRUE(made.ok) << made.error;
  ASSERT_EQ(made.song.tracks.size(), 3u);
  const auto notes = NotesOf(made.song);
  ASSERT_EQ(notes.size(), 3u);
  const int keys[] = {60, 64, 67};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(notes[i].tick, TickAt(0.5));
    EXPECT_EQ(notes[i].key, keys[i]);
    EXPECT_EQ(notes[i].instrument, "piano");
  }
  // Each track is filled up to the same end, tick 45, so that they all end together.
  for (const auto& track : made.song.tracks) EXPECT_EQ(Length(track), TickAt(1.0));
  EXPECT_EQ(made.song.tempo, 48);
  // Nothing was left out, so there is nothing to report.
  EXPECT_TRUE(made.lines.empty());
}

TEST(MidiSong, ATuneMadeToLoopStartsOverWhereItsTracksEndNotAtItsLastNote) {
  MidiTrack tune;
  // The note ends at 0.5 s, and the controller after it changes nothing that is heard; it only
  // puts the end of the track at 1.0 s. The length must be 45 ticks, not 21.
  tune.Note(0, 0, 60, 100, 96).Control(96, 0, 7, 100);  // a beat's rest before the loop
  const Made made = Make(MidiFile(0, 96, {tune}));
  ASSERT_TRUE(made.ok) << made.error;
  for (const auto& track : made.song.tracks) EXPECT_EQ(Length(track), TickAt(1.0));
}

TEST(MidiSong, MoreNotesThanTracksKeepTheBassAndMelodyAndSayWhatWasLeft) {
  // Eleven keys struck at once, and a kick with them.
  MidiTrack cluster, drums;
  // Keys 50 to 70 by twos are eleven, and with the kick twelve notes want nine tracks. Only key 50
  // is let go, at 1 s; the others have no note off at all.
  for (int key = 50; key <= 70; key += 2) cluster.Raw(0, {0x90, static_cast<uint8_t>(key), 90});
  cluster.Raw(192, {0x80, 50, 0});
  drums.Note(0, 9, 36, 100, 10);
  const Made made = Make(MidiFile(1, 96, {cluster, drums}));
  ASSERT_TRUE(made.ok) << made.error;
  const auto notes = NotesOf(made.song);
  std::set<int> keys;
  for (const Placed& p : notes) keys.insert(p.key);
  // Nine tracks, so nine notes, and three left out, as the line below says.
  EXPECT_EQ(notes.size(), 9u);
  EXPECT_TRUE(keys.count(50));  // the bass
  EXPECT_TRUE(keys.count(70));  // the melody
  EXPECT_TRUE(keys.count(43));  // the kick, played at its own pitch
  EXPECT_TRUE(Says(made.lines, "t.mid: 3 of 12 notes not voiced: more than 9 sound at once"))
      << (made.lines.empty() ? "" : made.lines[0]);
}

TEST(MidiSong, ANoteHeldASecondOrOnlyByThePedalGivesWayToAnyNewNote) {
  // Nine keys held for three seconds fill the tracks; a hi-hat, worth least, comes at 0.5 s and
  // at 1.5 s.
  MidiTrack held, hats;
  // Nine keys, one for each track, so a hi-hat can only be heard if a held note gives way.
  for (int key = 50; key <= 66; key += 2) held.Raw(0, {0x90, static_cast<uint8_t>(key), 90});
  held.Raw(576, {0x80, 50, 0});
  // At 192 ticks a second, the first hit is at 96, 0.5 s. It lasts 6 ticks, and 186 more lead to
  // 288, 1.5 s.
  hats.Note(96, 9, 42, 100, 6).Note(186, 9, 42, 100, 6);
  const Made made = Make(MidiFile(1, 96, {held, hats}));
  ASSERT_TRUE(made.ok) << made.error;
  std::vector<int64_t> hat_ticks;
  for (const Placed& p : NotesOf(made.song))
    if (p.instrument == "hatclose") hat_ticks.push_back(p.tick);
  // At 0.5 s the held notes are not yet a second old and the hi-hat is dropped; at 1.5 s they are,
  // and one makes room for it.
  EXPECT_EQ(hat_ticks, (std::vector<int64_t>{TickAt(1.5)}));
  EXPECT_TRUE(Says(made.lines, "t.mid: 1 of 11 notes not voiced"));

  // The same keys struck and let go under the pedal: each rings until the pedal is up, and
  // gives way to the hi-hat at 0.5 s.
  MidiTrack pedalled;
  // Controller 64 is the sustain pedal, down at 127 and up at 0.
  pedalled.Control(0, 0, 64, 127);
  for (int key = 50; key <= 66; key += 2) pedalled.Raw(0, {0x90, static_cast<uint8_t>(key), 90});
  // All nine keys come up together at 48 ticks, 0.25 s: only the first note off has a delay, the
  // rest follow at once.
  for (int key = 50; key <= 66; key += 2)
    pedalled.Raw(key == 50 ? 48 : 0, {0x80, static_cast<uint8_t>(key), 0});
  // 48 + 528 = 576 ticks, so the pedal lifts at 3.0 s, when the keys of the first file came up.
  pedalled.Control(528, 0, 64, 0);
  const Made pedal = Make(MidiFile(1, 96, {pedalled, hats}));
  ASSERT_TRUE(pedal.ok) << pedal.error;
  hat_ticks.clear();
  for (const Placed& p : NotesOf(pedal.song))
    if (p.instrument == "hatclose") hat_ticks.push_back(p.tick);
  // By 0.5 s only the pedal holds the notes, so now the first hi-hat gets a track as well.
  EXPECT_EQ(hat_ticks, (std::vector<int64_t>{TickAt(0.5), TickAt(1.5)}));
  // The hi-hats cut at most two of the nine notes short. The longest of the rest shows that the
  // pedal, and not the key's release at 0.25 s, ends a note: 141 ticks.
  int64_t longest = 0;
  for (const auto& track : pedal.song.tracks)
    for (const auto& e : track.events)
      if (e.note != tools::kRestNote) longest = std::max<int64_t>(longest, e.duration);
  EXPECT_EQ(longest, TickAt(3.0) - TickAt(0));  // held to the pedal's release
}

TEST(MidiSong, DrumsPlayOurPercussionAtTheirOwnPitches) {
  MidiTrack drums;
  const int kit[] = {36, 38, 42, 46, 45, 49, 51, 39};
  // Each hit waits 48 ticks after the one before has ended and lasts 12 itself.
  for (int key : kit) drums.Note(48, 9, key, 100, 12);
  const Made made = Make(MidiFile(0, 96, {drums}));
  ASSERT_TRUE(made.ok) << made.error;
  const auto notes = NotesOf(made.song);
  ASSERT_EQ(notes.size(), std::size(kit));
  const char* expected[] = {"kick", "snare", "hatclose", "hatopen",
                            "tom",  "crash", "ride",     "claps"};
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].instrument, expected[i]) << i;
    // Hit i comes after i + 1 waits and i earlier hits. For i = 1 that is 108 ticks, or 0.5625 s
    // at 192 a second, which lands on tick 24.
    EXPECT_EQ(notes[i].tick, TickAt((48.0 * (i + 1) + 12.0 * i) / 192)) << i;
  }
  // The drums are not transposed with the notes.
  tools::MidiChoices up;
  // Transposing a drum would change its sound and not its place in a tune, so the first hit must
  // keep its key.
  up.transpose = 5;
  EXPECT_EQ(NotesOf(Make(MidiFile(0, 96, {drums}), up).song)[0].key, notes[0].key);
}

TEST(MidiSong, VelocityVolumeAndExpressionSetTheNotesVolume) {
  // No program is set, so the notes play program 0, and its trim comes off the top volume of 63.
  const int trim = tools::InstrumentForProgram(0).trim;
  // Velocity, volume and expression weigh the same: 64 of 127 in any one of them costs 16 steps,
  // as 11.9 dB at 0.75 dB a step is 15.9.
  const struct {
    int velocity, volume, expression;
    int expected;  // 0: the note is silent and left out
  } cases[] = {
      {127, 127, 127, 63 - trim},
      {64, 127, 127, 63 - trim - 16},  // 40 log10(64/127) is -11.9 dB
      {127, 64, 127, 63 - trim - 16},
      {127, 127, 64, 63 - trim - 16},
      {127, 0, 127, 0},
      {1, 10, 10, 0},
  };
  for (const auto& c : cases) {
    MidiTrack track;
    track.Control(0, 0, 7, c.volume).Control(0, 0, 11, c.expression).Note(0, 0, 60, c.velocity, 96);
    const Made made = Make(MidiFile(0, 96, {track}));
    // The only note is silent, so the song has no notes left, and that is refused instead of
    // making an empty song.
    if (c.expected == 0) {
      EXPECT_FALSE(made.ok) << c.velocity << " " << c.volume << " " << c.expression;
      continue;
    }
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_EQ(NotesOf(made.song).at(0).volume, c.expected)
        << c.velocity << " " << c.volume << " " << c.expression;
  }
}

TEST(MidiSong, AProgramChangeMidSongChangesTheInstrumentOfTheNotesAfterIt) {
  MidiTrack track;
  // Each program change comes at the very moment one note ends and the next begins, so it must
  // count for the note after it and leave the one before alone.
  track.Program(0, 0, 0)
      .Note(0, 0, 60, 100, 96)
      .Program(0, 0, 33)
      .Note(0, 0, 40, 100, 96)
      .Program(0, 0, 73)
      .Note(0, 0, 72, 100, 96);
  const Made made = Make(MidiFile(0, 96, {track}));
  ASSERT_TRUE(made.ok) << made.error;
  const auto notes = NotesOf(made.song);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].instrument, "piano");
  EXPECT_EQ(notes[1].instrument, "elbass");
  EXPECT_EQ(notes[2].instrument, "flute");
}

TEST(MidiSong, APitchBendMovesNotesToTheNearestSemitone) {
  // A bend range of 12 semitones, a bend up a fifth before the first note, then back down in
  // the middle of the second.
  MidiTrack track;
  // Controllers 101 and 100 at 0 select the bend range, and controller 6 then sets it to 12
  // semitones.
  track.Control(0, 0, 101, 0).Control(0, 0, 100, 0).Control(0, 0, 6, 12);
  // The bend is 0x5B * 128 = 11648, which is 3456 above the centre of 8192; 3456 / 8192 * 12 is
  // 5.06, so key 60 sounds as 65.
  track.Raw(0, {0xE0, 0x00, 0x5B}).Note(0, 0, 60, 100, 96);  // 8192 + 3456: 5.06 semitones
  // Key 62 starts with the bend still on, as 67. Halfway through, the bend goes back to the centre
  // and the key becomes 62, so the one note is written as two.
  track.Raw(0, {0x90, 62, 100}).Raw(48, {0xE0, 0x00, 0x40}).Raw(48, {0x90, 62, 0});
  const Made made = Make(MidiFile(0, 96, {track}));
  ASSERT_TRUE(made.ok) << made.error;
  const auto notes = NotesOf(made.song);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].key, 65);
  EXPECT_EQ(notes[1].key, 67);
  EXPECT_EQ(notes[2].key, 62);
  // The second note starts at 0.5 s and the bend changes 48 ticks, 0.25 s, later.
  EXPECT_EQ(notes[2].tick, TickAt(0.75));
}

TEST(MidiSong, ASongLongerThanTheShowIsCutAtItsEndWithALine) {
  MidiTrack track;
  // 240 notes of half a second, back to back.
  for (int i = 0; i < 240; ++i) track.Note(i ? 0 : 0, 0, 60 + i % 12, 100, 96);  // 120 s
  const Made made = Make(MidiFile(0, 96, {track}));
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_TRUE(Says(made.lines, "t.mid: the song lasts 120.0 s; the show plays its first 86.4 s"));
  // The cut falls at 86.4 s, tick 4145, however long the file goes on.
  EXPECT_EQ(Length(made.song.tracks[0]), TickAt(86.4));
  const std::vector<uint8_t> block = tools::EncodeSong(made.song);
  // The most a block may take: the header, 64 instruments of 19 bytes, nine track lengths of two
  // bytes and 65018 bytes for the events.
  EXPECT_LE(block.size(), 103 + 19 * 64 + 9 * 2 + 65018u);
}

TEST(MidiSong, MoreNotesThanTheSongBufferHoldsCutTheSongWhereTheyRunOut) {
  // 16 notes a second and as many rests on each of nine channels: 27648 events in 86.4 s.
  std::vector<MidiTrack> tracks(9);
  // 6 ticks of note and 6 of gap make 16 notes a second, and 1400 of them last 87.5 s, longer than
  // the show, so the song cannot run out of notes before its time.
  for (int c = 0; c < 9; ++c)
    for (int i = 0; i < 1400; ++i)
      tracks[static_cast<size_t>(c)].Note(i ? 6 : 0, c == 9 ? 10 : c, 50 + c * 3, 100, 6);
  const Made made = Make(MidiFile(1, 96, tracks));
  ASSERT_TRUE(made.ok) << made.error;
  size_t events = 0;
  for (const auto& track : made.song.tracks) events += track.events.size();
  // At five bytes an event, 13003 take 65015 bytes; one more would need 65020, past the 65018 of
  // the test above.
  EXPECT_LE(events, 13003u);
  // The lower bound shows that the song is cut only once the buffer is nearly full.
  EXPECT_GT(events, 12900u);
  EXPECT_TRUE(Says(made.lines, "t.mid: the show holds 13003 notes and rests; the song is cut at"));
}

// Channel c (from 0, not 9) with 10 + c notes, so that channels 1 and 2 have the fewest.
std::vector<uint8_t> ElevenChannels() {
  std::vector<MidiTrack> tracks;
  for (int c = 0; c < 12; ++c) {
    // Channel 9, counted from 0, is the drums' and would not play its key as a pitch.
    if (c == 9) continue;
    MidiTrack track;
    // Each channel repeats a key of its own, 40 + 4 * c, so the keys that come out tell which
    // channels were kept: 40, 44 and 48 are the first three.
    for (int i = 0; i < 10 + c; ++i) track.Note(0, c, 40 + c * 4, 100, 48);
    tracks.push_back(track);
  }
  return MidiFile(1, 96, tracks);
}

TEST(MidiSong, ElevenChannelsKeepTheNineWithTheMostNotesAndNameTheOthers) {
  const Made made = Make(ElevenChannels());
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_TRUE(Says(made.lines,
                   "t.mid: notes on 11 channels; the show keeps the 9 with the most notes and "
                   "leaves out channels 1 and 2"))
      << made.lines.at(0);
  std::set<int> keys;
  for (const Placed& p : NotesOf(made.song)) keys.insert(p.key);
  // The two channels left out have 10 and 11 notes. Key 48 belongs to the next one, with 12, the
  // fewest that stays in.
  EXPECT_FALSE(keys.count(40));
  EXPECT_FALSE(keys.count(44));
  EXPECT_TRUE(keys.count(48));
}

TEST(MidiSong, ChannelsTransposeAndStartChooseWhatIsPlayed) {
  tools::MidiChoices chosen;
  // Channels are counted from 1 here, so these are the two with keys 40 and 44, the very ones left
  // out when no choice is made.
  chosen.channels = {1, 2};
  const Made two = Make(ElevenChannels(), chosen);
  ASSERT_TRUE(two.ok) << two.error;
  std::set<int> keys;
  for (const Placed& p : NotesOf(two.song)) keys.insert(p.key);
  EXPECT_EQ(keys, (std::set<int>{40, 44}));
  // What was left out by choice is not reported as a loss.
  EXPECT_TRUE(two.lines.empty());

  chosen.channels = {10};
  // Channel 10 has no notes in this file, so the error lists the channels that could be chosen.
  const Made none = Make(ElevenChannels(), chosen);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.error,
            "t.mid: no notes on channel 10; its notes are on 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 and 12");

  MidiTrack line;
  for (int i = 0; i < 8; ++i) line.Note(0, 0, 60 + i, 100, 96);  // a note each half second
  tools::MidiChoices moved;
  moved.transpose = -14;
  // The first two notes, keys 60 and 61, end by 1.0 s and are skipped. The third, 62, becomes the
  // first note at tick 0, and later times are counted from the new start.
  moved.start = 1.0;
  const Made later = Make(MidiFile(0, 96, {line}), moved);
  ASSERT_TRUE(later.ok) << later.error;
  const auto notes = NotesOf(later.song);
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[0].key, 62 - 14);
  EXPECT_EQ(notes[0].tick, 0);
  EXPECT_EQ(notes[1].tick, TickAt(0.5));

  // The eight notes end at exactly 4.0 s; a start on the end itself leaves nothing to play and is
  // refused.
  moved.start = 4.0;
  EXPECT_EQ(Make(MidiFile(0, 96, {line}), moved).error,
            "t.mid: --start 4.0 s is past the song's end at 4.0 s");
}

TEST(MidiSong, TheSongWrittenInTheNotationCompilesToTheSameBlock) {
  MidiTrack band, drums;
  band.Program(0, 0, 24).Raw(0, {0x90, 60, 100, 0, 64, 70, 0, 67, 50});
  band.Raw(30, {60, 0, 0, 64, 0, 0, 67, 0}).Program(0, 0, 40).Control(0, 0, 7, 80);
  // Velocities, lengths and gaps all vary, with lengths from 31 to 70 ticks, so the writer must
  // cope with durations that are no even part of a beat and with a volume that keeps changing.
  for (int i = 0; i < 40; ++i) band.Note(i % 3 ? 7 : 50, 0, 48 + i % 17, 30 + i * 2, 31 + i);
  const int kit[] = {36, 42, 38, 46};
  for (int i = 0; i < 30; ++i) drums.Note(i ? 24 : 0, 9, kit[i % 4], 90, 5);
  const Made made = Make(MidiFile(1, 96, {band, drums}));
  ASSERT_TRUE(made.ok) << made.error;
  const std::string text = tools::WriteSongText(made.song);
  tools::Song again;
  std::string error;
  ASSERT_TRUE(tools::ParseSong(text, "t.txt", again, error)) << error << "\n" << text;
  // The encoded blocks are compared, since it is the song as stored that must survive being
  // written out and read again.
  EXPECT_EQ(tools::EncodeSong(again), tools::EncodeSong(made.song)) << text;
  EXPECT_NE(text.find("use "), std::string::npos);
  EXPECT_NE(text.find("volume "), std::string::npos);
}

TEST(MidiSong, TheShowsOwnSongWrittenOutCompilesToItsOwnBlock) {
  std::ifstream in(SONG_SOURCE);
  std::stringstream text;
  text << in.rdbuf();
  tools::Song song, again;
  std::string error;
  ASSERT_TRUE(tools::ParseSong(text.str(), "song.txt", song, error)) << error;
  // The written text is compiled, not compared with the source, so the writer may lay the song out
  // in its own way.
  ASSERT_TRUE(tools::ParseSong(tools::WriteSongText(song), "out.txt", again, error)) << error;
  EXPECT_EQ(tools::EncodeSong(again), tools::EncodeSong(song));
}

TEST(GmBank, EveryProgramHasAnInstrumentOfOursAndEveryFamilyItsOwn) {
  std::set<std::string> names;
  for (const tools::FmInstrument& i : tools::BankInstruments()) {
    // A name may have at most 8 characters.
    EXPECT_LE(std::string(i.name).size(), 8u) << i.name;
    // The set refuses a name it already holds, which shows up a duplicate.
    EXPECT_TRUE(names.insert(i.name).second) << i.name << " twice";
  }
  std::set<std::string> families_of_their_own;
  for (int family = 0; family < 16; ++family) {
    std::set<std::string> members;
    // The 128 programs are 16 families of 8: family 2 is programs 16 to 23.
    for (int p = family * 8; p < family * 8 + 8; ++p) {
      members.insert(tools::InstrumentForProgram(p).name);
    }
    // An instrument is a family's own if no program outside the family plays it. One such member
    // is enough, so families may share the others.
    for (const std::string& m : members) {
      bool elsewhere = false;
      for (int p = 0; p < 128; ++p)
        if (p / 8 != family && m == tools::InstrumentForProgram(p).name) elsewhere = true;
      if (!elsewhere)
        families_of_their_own.insert(tools::kProgramFamilies[static_cast<size_t>(family)]);
    }
  }
  for (const char* family : tools::kProgramFamilies)
    EXPECT_TRUE(families_of_their_own.count(family)) << family << " has no instrument of its own";
  // Distinct members where they sound apart.
  EXPECT_NE(tools::InstrumentForProgram(0).name, tools::InstrumentForProgram(6).name);
  EXPECT_NE(tools::InstrumentForProgram(24).name, tools::InstrumentForProgram(30).name);
  EXPECT_NE(tools::InstrumentForProgram(32).name, tools::InstrumentForProgram(38).name);
  EXPECT_NE(tools::InstrumentForProgram(56).name, tools::InstrumentForProgram(60).name);
  EXPECT_NE(tools::InstrumentForProgram(68).name, tools::InstrumentForProgram(71).name);
}

// Reads the table out of the manual's text, so changing a program's instrument in the bank without
// changing the manual fails here.
TEST(GmBank, TheManualsTableNamesEachProgramsInstrument) {
  std::ifstream in(SONG_MANUAL);
  std::string line;
  std::map<int, std::string> table;
  while (std::getline(in, line)) {
    // Rows "N\tNAME\t..." of the programs' table.
    std::istringstream row(line);
    // A line counts as a row if it starts with a number from 1 to 128 and a word and has a tab in
    // it; other lines are passed over.
    int program;
    std::string name;
    if (row >> program >> name && program >= 1 && program <= 128 &&
        line.find('\t') != std::string::npos)
      table[program] = name;
  }
  // Every program must have a row; this also keeps the lookups below from adding empty entries to
  // the map.
  ASSERT_EQ(table.size(), 128u);
  // The manual counts programs from 1 and the bank from 0.
  for (int p = 0; p < 128; ++p)
    EXPECT_EQ(table[p + 1], tools::InstrumentForProgram(p).name) << p + 1;
}

}  // namespace
