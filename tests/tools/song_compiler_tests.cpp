/*
 * Tests the song compiler from text to bytes: the real song's source must encode to the first
 * block of the built stream, and small sources or single edits of the real one must give the right
 * events or the right error. The SongCompiler tests go through Compile, which parses, checks the
 * show's own shape and then encodes. The SongNotation tests call the parser directly, some adding
 * the general limits, so their songs need not match the show's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tools/media_files/media_files.h"
#include "tools/song_compiler/song.h"
#include "tools/stream_layout/block_table.h"

namespace {

// A fatal assertion can only stand in a function that returns void, hence EXPECT; after a failed
// read the test goes on with whatever bytes came back.
std::string SongSource() {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(tools::ReadWholeFile(MEDIA_SONG_SOURCE, bytes, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

// A passage's line is the number of newlines before its first occurrence plus one, so a passage
// that itself spans lines counts as the line it begins on.
int LineOf(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  EXPECT_NE(at, std::string::npos) << part;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// Compiles `source`; on failure returns the error.
std::string Compile(const std::string& source, std::vector<uint8_t>* song = nullptr) {
  tools::Song parsed;
  std::string error;
  // The shape check runs only on a song that parsed, and whichever step refuses has filled
  // `error`.
  if (!tools::ParseSong(source, "song.txt", parsed, error) ||
      !tools::CheckSongShape(parsed, "song.txt", error))
    return error;
  if (song) *song = tools::EncodeSong(parsed);
  return "";
}

TEST(SongCompiler, TheSourceCompilesToTheStreamsSongBlock) {
  std::vector<uint8_t> song, stream;
  ASSERT_EQ(Compile(SongSource(), &song), "");
  std::string error;
  ASSERT_TRUE(tools::ReadWholeFile(MEDIA_STREAM, stream, error)) << error;
  EXPECT_EQ(song,
            std::vector<uint8_t>(stream.begin(), stream.begin() + tools::kStreamBlocks[0].bytes));
}

// Editors on some systems begin UTF-8 text with a byte-order mark; it is no directive.
TEST(SongCompiler, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  std::vector<uint8_t> song, marked;
  ASSERT_EQ(Compile(SongSource(), &song), "");
  ASSERT_EQ(Compile("\xEF\xBB\xBF" + SongSource(), &marked), "");
  EXPECT_EQ(marked, song);
}

// The tempo line's own range is the one the show plays, and a song without one is told so.
TEST(SongNotation, TheTempoLineIsNeededAndHasTheShowsRange) {
  // 18 and 256 lie one step outside the range on either side. A song without a tempo has no line
  // to blame, so the error points to 1:1; a bad number is named at column 7, after the six
  // characters of "tempo ".
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"", "t:1:1: the song has no tempo line"},
      {"# only a comment\n", "t:1:1: the song has no tempo line"},
      {"instrument a 00 00 00 00 00 00 00 00 00 00 00\ntrack 1 a volume 9\n  c4:q\nend\n",
       "t:1:1: the song has no tempo line"},
      {"tempo 18\n", "t:1:7: tempo needs one number from 19 to 255"},
      {"tempo 256\n", "t:1:7: tempo needs one number from 19 to 255"},
  };
  for (const auto& c : cases) {
    tools::Song song;
    std::string error;
    EXPECT_FALSE(tools::ParseSong(c.source, "t", song, error) &&
                 tools::CheckSongLimits(song, "t", error))
        << c.source;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(SongNotation, NamesNotesAndOctavesAsTheChipNumbersThem) {
  const std::string source =
      "bar 96\n"
      "instrument x 00 00 00 00 00 00 00 00 00 00 00\n"
      "track 1 x volume 1\n"
      "  c4:q c#4:q db4:q bb3:q b3:q r:q cb4:e b#3:12 a5:h.\n"
      "end\n";
  tools::Song song;
  std::string error;
  ASSERT_TRUE(tools::ParseSong(source, "t", song, error)) << error;
  // Notes count from 1 for C to 12 for B, with 13 for a rest, which here carries the octave of the
  // note before it. An accidental can cross the octave: cb4 is B of octave 3, b#3 is C of octave
  // 4. With a bar of 96 ticks a quarter is 24, an eighth 12, and the dotted half 48 + 24 = 72.
  const struct {
    int note, octave, duration;
  } expected[] = {{1, 4, 24},  {2, 4, 24},  {2, 4, 24}, {11, 3, 24}, {12, 3, 24},
                  {13, 3, 24}, {12, 3, 12}, {1, 4, 12}, {10, 5, 72}};
  ASSERT_EQ(song.tracks.size(), 1u);
  ASSERT_EQ(song.tracks[0].events.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const tools::SongEvent& event = song.tracks[0].events[i];
    EXPECT_EQ(event.note, expected[i].note) << "event " << i;
    EXPECT_EQ(event.octave, expected[i].octave) << "event " << i;
    EXPECT_EQ(event.duration, expected[i].duration) << "event " << i;
    EXPECT_EQ(event.line, 4);
  }
}

// One edit of the real source; compiling the result must fail with `reason` somewhere in the
// message.
struct BrokenSource {
  const char* what;
  const char* from;    // a passage that occurs once in the source
  const char* to;      // what it becomes
  const char* anchor;  // the text on the line the error names; null for the edited line
  const char* reason;
};

TEST(SongCompiler, RefusesEveryBrokenRuleWithTheLineAndTheReason) {
  // Several edits leave the other rules intact so that the intended one is reached: g4:18 g4:6
  // still adds up to a quarter's 24 ticks, and d5:e d5:e fills the same time with one event more.
  // The bar with d5:h. r:h lasts 72 + 48 = 120 ticks, so the bar line due at 384 comes at 408.
  const BrokenSource cases[] = {
      {"tempo", "tempo 54", "tempo 55", nullptr, "the tempo is 55"},
      {"register byte", "elecvibe 13 91", "elecvibe 13 92", nullptr, "other register bytes"},
      {"an instrument too many", "0A\n\n",
       "0A\ninstrument extra 00 00 00 00 00 00 00 00 00 00 00\n\n", "instrument extra",
       "4 instruments; the song has 3"},
      {"F sharp", "c5:h ab4:q g4:q", "c5:h ab4:q f#4:q", nullptr,
       "F# is a note this song never plays"},
      {"duration too short", "c5:h ab4:q g4:q", "c5:h ab4:q g4:18 g4:6", nullptr,
       "a duration of 6 ticks"},
      {"duration too long", "c5:h ab4:q g4:q", "c5:96", nullptr, "a duration of 96 ticks"},
      {"octave too high", "c5:h ab4:q g4:q", "c5:h ab4:q g6:q", nullptr, "octave 6"},
      {"one event too many", "g4:q. c5:e eb5:q d5:q", "g4:q. c5:e eb5:q d5:e d5:e",
       "track 1 voxsynth", "track 1 has 165 events; it needs 164"},
      {"track too long", "g4:h. r:q |\nend", "g4:h. r:h\nend", "track 1 voxsynth",
       "track 1 lasts 4632 ticks"},
      {"bar too long", "d5:h. r:q |", "d5:h. r:h |", nullptr, "bar line at tick 408"},
      {"volume", "voxsynth volume 61", "voxsynth volume 60", nullptr, "plays at volume 61"},
      {"instrument of a track", "track 2 elecvibe", "track 2 marimba", nullptr,
       "track 2 must play instrument 2"},
      {"instrument changed", "c5:h ab4:q g4:q", "use marimba c5:h ab4:q g4:q", nullptr,
       "track 1 keeps its instrument and volume throughout"},
      {"volume changed", "c5:h ab4:q g4:q", "volume 40 c5:h ab4:q g4:q", nullptr,
       "track 1 keeps its instrument and volume throughout"},
      {"unknown directive", "bar 96", "bars 96", nullptr, "unknown directive \"bars\""},
      {"unknown pattern", "play dhd8", "play dhd9", nullptr, "no pattern \"dhd9\""},
      {"bad note", "c5:h ab4:q g4:q", "c5:h ab4:q g4q", nullptr, "\"g4q\" is not a note"},
      {"missing end", "r:q |\nend\n\ntrack 2", "r:q |\n\ntrack 2", "track 2 elecvibe",
       "is an \"end\" missing?"},
      {"long title", "title    \"Mode Thirteen Nocturne\"",
       "title \"Mode Thirteen Nocturne, a long night\"", nullptr, "longer than 32"},
  };
  const std::string source = SongSource();
  for (const auto& c : cases) {
    const size_t at = source.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    ASSERT_EQ(source.find(c.from, at + 1), std::string::npos) << c.what << ": not unique";
    std::string broken = source;
    broken.replace(at, std::strlen(c.from), c.to);
    // The line is looked up in the edited text, since an edit can move it: leaving out an "end"
    // brings "track 2" up by one line.
    const int line = c.anchor ? LineOf(broken, c.anchor) : LineOf(broken, c.to);
    const std::string error = Compile(broken);
    EXPECT_EQ(error.rfind("song.txt:" + std::to_string(line) + ":", 0), 0u)
        << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace

namespace {

TEST(SongNotation, ReadableOperatorParametersGiveTheRegisterBytesAndPlayRepeats) {
  const std::string source =
      "tempo 100\n"
      "instrument vox\n"
      "  modulator multiplier 1 vibrato scaling 1 level 48 attack 15 decay 1 sustain 7 "
      "release 3 waveform 1\n"
      "  carrier multiplier 1 vibrato level 63 attack 15 decay 2 sustain 7 release 4\n"
      "  feedback 3\n"
      "  connection fm\n"
      "end\n"
      "pattern two\n  c4:e d4:e\nend\n"
      "track 1 vox volume 40\n  play two 3 r:7\nend\n";
  tools::Song song;
  std::string error;
  ASSERT_TRUE(tools::ParseSong(source, "t", song, error)) << error;
  ASSERT_TRUE(tools::CheckSongLimits(song, "t", error)) << error;
  // Level is written as loudness and stored as attenuation: 63 - 48 = 15, with scaling 1 in the
  // top bits, gives 0x4F, and the carrier's 63 gives 0x00. Vibrato and multiplier 1 make 0x41,
  // attack 15 with decay 1 makes 0xF1, and feedback 3 shifted left by one makes 0x06.
  const std::array<uint8_t, 11> voxsynth = {0x41, 0x41, 0x4F, 0x00, 0xF1, 0xF2,
                                            0x73, 0x74, 0x01, 0x00, 0x06};
  EXPECT_EQ(song.instruments.at(0).registers, voxsynth);
  // Two notes played three times and the rest after them make seven events, so the 3 is the total
  // number of plays.
  ASSERT_EQ(song.tracks.at(0).events.size(), 7u);
  EXPECT_EQ(song.tracks[0].events[6].duration, 7);
}

TEST(SongNotation, ErrorsNameLineColumnAndRule) {
  // Columns count from 1 and name the offending word: in "  carrier attack 16" the 16 begins at
  // column 18. A `volume` with nothing after it is blamed on the word itself.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"instrument a\n  carrier attack 16\nend\n", "t:2:18: attack needs a number from 0 to 15"},
      {"instrument a\n  carrier loud 1\nend\n", "t:2:11: \"loud\" is no operator parameter"},
      {"instrument a\n  connection serial\nend\n", "t:2:14: connection is fm"},
      {"instrument a 00 00 00 00 00 00 00 00 00 00 0G\n", "t:1:44: \"0G\" is not a two-digit"},
      {"instrument a 00 00 00 00 00 00 00 00 00 00 00\ntrack 1 a volume 9\n  c4:q  d9:q\nend\n",
       "t:3:9: \"d9:q\" is not a note"},
      {"instrument a 00 00 00 00 00 00 00 00 00 00 00\ntrack 1 a volume 9\n  use b c4:q\nend\n",
       "t:3:7: no instrument \"b\" is declared above"},
      {"instrument a 00 00 00 00 00 00 00 00 00 00 00\ntrack 1 a volume 9\n  volume 64 c4:q\nend\n",
       "t:3:10: volumes run from 0 to 63"},
      {"instrument a 00 00 00 00 00 00 00 00 00 00 00\ntrack 1 a volume 9\n  c4:q volume\nend\n",
       "t:3:8: volume needs a value after it"},
  };
  for (const auto& c : cases) {
    tools::Song song;
    std::string error;
    EXPECT_FALSE(tools::ParseSong(c.source, "t", song, error)) << c.source;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  tools::Song song;
  std::string error;
  ASSERT_TRUE(tools::ParseSong("tempo 300\n", "t", song, error) == false);
  EXPECT_EQ(error.rfind("t:1:7: tempo needs one number", 0), 0u) << error;
}

}  // namespace
