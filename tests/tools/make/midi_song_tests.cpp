// Standard MIDI Files as songs: channels to tracks, notes and rests to events, the tempo map to
// the sequencer's ticks, drums dropped with a note.
#include <gtest/gtest.h>

#include "tests/tools/make/test_midi.h"
#include "tools/make/midi_reader.h"

namespace {

TEST(MidiSong, ChannelsBecomeTracksOnTheTempoMapWithRunningStatusAndVelocityZeroOffs) {
  // 96 ticks a quarter at 120, then at 240 a quarter a minute from the second bar.
  support::MidiTrack tempo;
  // Deltas count from the previous event of the same track, so the second tempo falls at tick 4 *
  // 96 = 384, the end of the first bar.
  tempo.Tempo(0, 500000).Tempo(4 * 96, 250000);
  support::MidiTrack melody, bass, drums;
  // Each delta runs from the end of the note before, so the notes sound at ticks 0 to 96, 192 to
  // 384 and 480 to 576, and the gaps between have to come out as rests.
  melody.Program(0, 0, 80)
      .Note(0, 0, 60, 127, 96)
      .Note(96, 0, 64, 64, 192)
      .Note(96, 0, 67, 127, 96);
  bass.Program(0, 3, 33).Note(0, 3, 36, 100, 384).Note(0, 3, 43, 100, 384);
  // Channels count from 0 here and from 1 in the messages, so 9 is reported as channel 10.
  drums.Note(0, 9, 36, 100, 48);
  tools::Song song;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_TRUE(tools::ReadMidiSong(support::MidiFile(1, 96, {tempo, melody, bass, drums}), "t.mid",
                                  song, notes, error))
      << error;
  EXPECT_EQ(song.tempo, 48);  // 24 ticks a quarter at 120
  ASSERT_EQ(song.tracks.size(), 2u);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("channel 10 (drums) dropped"), std::string::npos);
  struct Expected {
    int note, octave, duration;
  };
  // Bar 1 at 24 ticks a quarter, bar 2 at 12; the tracks end together.
  const Expected melody_events[] = {{1, 4, 24},  {13, 4, 24}, {5, 4, 48},
                                    {13, 4, 12}, {8, 4, 12},  {13, 4, 24}};
  // The bass ends at tick 768 and the melody at 576, so the melody gets a closing rest of two
  // quarters at 12 ticks; both tracks then last 144.
  const Expected bass_events[] = {{1, 2, 96}, {8, 2, 48}};
  for (const auto& [track, expected] :
       {std::pair{&song.tracks[0],
                  std::vector<Expected>(std::begin(melody_events), std::end(melody_events))},
        std::pair{&song.tracks[1],
                  std::vector<Expected>(std::begin(bass_events), std::end(bass_events))}}) {
    ASSERT_EQ(track->events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(track->events[i].note, expected[i].note) << i;
      if (expected[i].note != tools::kRestNote) {
        EXPECT_EQ(track->events[i].octave, expected[i].octave) << i;
      }
      EXPECT_EQ(track->events[i].duration, expected[i].duration) << i;
    }
  }
  EXPECT_EQ(song.tracks[0].events[0].volume, 63);
  EXPECT_EQ(song.tracks[0].events[2].volume, 32);
  // A track numbers its instrument from 1, while the list is indexed from 0.
  EXPECT_EQ(song.instruments.at(song.tracks[0].instrument - 1).name, "lead");
  EXPECT_EQ(song.instruments.at(song.tracks[1].instrument - 1).name, "bass");
}

TEST(MidiSong, RefusesWhatItCannotPlayInOneLine) {
  support::MidiTrack one;
  one.Note(0, 0, 60, 100, 96);
  support::MidiTrack many;
  // Skipping the drum channel leaves ten melodic ones, one more than the nine tracks a song may
  // have.
  for (int channel = 0; channel < 11; ++channel)
    if (channel != 9) many.Note(0, channel, 60, 100, 96);
  support::MidiTrack silent;
  silent.Tempo(0, 400000);
  auto cut = support::MidiFile(0, 96, {one});
  // These six bytes are the last note off's key and velocity and the four of the end of track; the
  // track's length still counts them.
  cut.resize(cut.size() - 6);
  // The division 0xE728 has its top bit set, which marks SMPTE time instead of ticks a quarter.
  const struct {
    std::vector<uint8_t> file;
    const char* says;
  } cases[] = {
      {support::MidiFile(2, 96, {one}), "format 2"},
      {support::MidiFile(0, 96, {silent}), "has no notes"},
      {support::MidiFile(0, 96, {many}), "notes on 10 channels (1, 2, 3, 4, 5, 6, 7, 8, 9, 11)"},
      {support::MidiFile(0, 0xE728, {one}), "SMPTE"},
      {cut, "runs past the end"},
      {{'M', 'T', 'h', 'd', 0}, "not a Standard MIDI File"},
  };
  for (const auto& c : cases) {
    tools::Song song;
    std::vector<std::string> notes;
    std::string error;
    EXPECT_FALSE(tools::ReadMidiSong(c.file, "t.mid", song, notes, error)) << c.says;
    // Searching backwards from position 0 can match only there, so the error has to begin with the
    // file name.
    EXPECT_EQ(error.rfind("t.mid: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
