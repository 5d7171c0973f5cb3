/*
 * Feeds byte images of songs to the loader and checks what it accepts, which code it gives for a
 * refusal, and the state left behind. Load puts the bytes on the data stream and runs LoadSong;
 * ExpectRefused adds what must hold after a refusal. Offsets follow the layout: 103 bytes up to
 * the instruments, 19 for an instrument, then tracks as a two-byte length and five-byte events. A
 * byte appended past the song shows, through ReadMore, where the loader stopped reading.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "music/song.h"
#include "music/song_loader.h"
#include "pc/services/heap.h"
#include "runtime/stream_problems.h"
#include "tests/music/music_fixture.h"
#include "tests/music/test_song.h"

namespace music_test {
namespace {

class SongLoaderTest : public MusicTest {
 protected:
  uint8_t Load(const std::vector<uint8_t>& bytes) {
    OpenAsDataStream(bytes);
    return music::LoadSong();
  }
  // A refusal must leave nothing behind: no song marked loaded, no buffer held, and the stream
  // closed, which a negative descriptor shows.
  void ExpectRefused(uint8_t code, const std::vector<uint8_t>& bytes, const char* what) {
    EXPECT_EQ(Load(bytes), code) << what;
    EXPECT_FALSE(music::SongLoaded) << what;
    EXPECT_EQ(music::SongBuffer, nullptr) << what;
    EXPECT_LT(runtime::DataStream.descriptor, 0) << what << ": the stream stays open";
  }
};

TEST_F(SongLoaderTest, LoadsTracksBackToBackAndLeavesTheStreamBehindTheSong) {
  TestSong song = ThreeTrackSong();
  std::vector<uint8_t> bytes = song.Bytes();
  bytes.push_back(0xA5);
  ASSERT_EQ(Load(bytes), music::kSongLoaded);
  EXPECT_TRUE(music::SongLoaded);
  EXPECT_EQ(music::TrackCount, 3);
  EXPECT_EQ(music::Tempo, 54);
  // 128, 128 and 64 events of 5 bytes. Starts count from 1 and ends are inclusive, so the tracks
  // lie at 1 to 640, 641 to 1280 and 1281 to 1600.
  const uint16_t lengths[] = {640, 640, 320};
  uint16_t start = 1;
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(music::TrackStart[t], start);
    EXPECT_EQ(music::TrackEnd[t], start + lengths[t - 1] - 1);
    const music::ChannelStateRecord& state = music::ChannelState[t];
    // Instrument 0 and volume 64 differ from what the first event asks for, so that event sends
    // both to the chip. One remaining tick makes it due on the first tick, and a position one
    // event short of the start lets an advance of 5 land on it; for track 1 that is -4.
    EXPECT_EQ(state.current_instrument, 0);
    EXPECT_EQ(state.current_volume, 64);
    EXPECT_EQ(state.remaining_ticks, 1);
    EXPECT_EQ(state.position, start - 5);
    start += lengths[t - 1];
  }
  EXPECT_EQ(music::InstrumentTable[2], kElecvibe);
  EXPECT_EQ(ReadMore(1), std::vector<uint8_t>{0xA5});
}

TEST_F(SongLoaderTest, LengthIsBigEndian) {
  TestSong song;
  song.instruments = {kVoxsynth};
  // 164 events x 5 bytes = 820 = 0x0334. Read the other way round it would be 0x3403 = 13315, also
  // a whole number of events, so the bytes are checked too.
  song.tracks = {std::vector<TestEvent>(164, {1, 61, 1, 4, 12})};
  const std::vector<uint8_t> bytes = song.Bytes();
  ASSERT_EQ(bytes[103 + 19], 0x03);
  ASSERT_EQ(bytes[103 + 20], 0x34);
  ASSERT_EQ(Load(bytes), music::kSongLoaded);
  EXPECT_EQ(music::TrackEnd[1], 820);
}

TEST_F(SongLoaderTest, EmptySongReads103Bytes) {
  std::vector<uint8_t> bytes = TestSong{}.Bytes();
  ASSERT_EQ(bytes.size(), 103u);
  bytes.push_back(0x5A);
  EXPECT_EQ(Load(bytes), music::kSongLoaded);
  EXPECT_EQ(music::TrackCount, 0);
  EXPECT_EQ(ReadMore(1), std::vector<uint8_t>{0x5A});
}

TEST_F(SongLoaderTest, WrongMagicIsRefusedAfterTheHeader) {
  std::vector<uint8_t> bytes = ThreeTrackSong().Bytes();
  bytes[3] = '!';
  ExpectRefused(music::kSongNotFm9, bytes, "FM9!");
}

// Five instruments and three tracks, cut short at each stage.
TEST_F(SongLoaderTest, TruncatedStreamsReportWhereTheyEnd) {
  TestSong song = ThreeTrackSong();
  song.instruments = {kVoxsynth, kElecvibe, kMarimba, kVoxsynth, kMarimba};
  const std::vector<uint8_t> whole = song.Bytes();
  const size_t tracks_at = 103 + 5 * 19;
  const size_t second_length_at = tracks_at + 2 + 640;
  const size_t third_events_at = second_length_at + 2 + 640 + 2;
  // The instruments end at 103 + 5 x 19 = 198, the second length is at 840 and the third track's
  // events begin at 1484. A cut in the header or the counts gives the same code as one in the
  // instruments.
  const struct {
    const char* name;
    size_t keep;
    uint8_t code;
  } cuts[] = {
      {"inside the header", 60, music::kSongInstrumentReadFailed},
      {"inside the counts", 101, music::kSongInstrumentReadFailed},
      {"inside the fifth instrument", 103 + 4 * 19 + 10, music::kSongInstrumentReadFailed},
      {"inside the second track's length", second_length_at + 1, music::kSongTrackLengthReadFailed},
      {"inside the third track's events", third_events_at + 100, music::kSongTrackEventsReadFailed},
  };
  for (const auto& cut : cuts) {
    ExpectRefused(cut.code, {whole.begin(), whole.begin() + cut.keep}, cut.name);
  }
}

TEST_F(SongLoaderTest, SongsBeyondTheStorageOrTheTimerAreRefused) {
  // TrackStart has ten entries and tracks count from 1, so nine fit. The two event tracks hold
  // 65000 and 20 bytes, each within a 16-bit length; their sum is what is refused. Tempo 18 would
  // need a timer count above 66000, past 16 bits, while 19 needs 62798.
  const struct {
    const char* name;
    TestSong song;
    uint8_t code;
  } cases[] = {
      {"65 instruments",
       {54, std::vector<music::Instrument>(65, kVoxsynth), {}},
       music::kSongTooLarge},
      {"10 tracks",
       {54, {kVoxsynth}, std::vector<std::vector<TestEvent>>(10, {{1, 1, 1, 1, 1}})},
       music::kSongTooLarge},
      {"65020 bytes of events",
       {54,
        {kVoxsynth},
        {std::vector<TestEvent>(13000, {1, 1, 1, 1, 1}),
         {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}}},
       music::kSongTooLarge},
      {"tempo 0", {0, {kVoxsynth}, {}}, music::kSongTempoTooLow},
      {"tempo 18", {18, {kVoxsynth}, {}}, music::kSongTempoTooLow},
  };
  for (const auto& c : cases) ExpectRefused(c.code, c.song.Bytes(), c.name);
  EXPECT_EQ(Load(TestSong{19, {kVoxsynth}, {}}.Bytes()), music::kSongLoaded);
}

TEST_F(SongLoaderTest, TrackLengthsOfNoWholeEventsAreRefused) {
  for (uint16_t length : {0, 7, 12}) {
    std::vector<uint8_t> bytes = TestSong{54, {kVoxsynth}, {}}.Bytes();
    // Claims one track in a song built with none, then adds its length and that many bytes, so the
    // refusal is for the length and not for a stream that ends early. 7 and 12 are not multiples
    // of 5, and 0 holds no event.
    bytes[101] = 1;
    bytes.push_back(static_cast<uint8_t>(length >> 8));
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.resize(bytes.size() + length, 1);
    ExpectRefused(music::kSongTrackLengthInvalid, bytes, std::to_string(length).c_str());
  }
}

TEST_F(SongLoaderTest, TheStoredSongHasItsFacts) {
  const std::optional<std::vector<uint8_t>> block = StoredSongBlock();
  if (!block) GTEST_SKIP() << "the media stream has not been built";
  std::vector<uint8_t> bytes = *block;
  bytes.push_back(0x77);
  ASSERT_EQ(Load(bytes), music::kSongLoaded);
  EXPECT_EQ(ReadMore(1), std::vector<uint8_t>{0x77});
  EXPECT_EQ(music::TrackCount, 3);
  EXPECT_EQ(music::Tempo, 54);
  // Lengths of 820, 1280 and 645 bytes, so 164, 256 and 129 events; the entries not named stay 0.
  EXPECT_EQ(music::TrackStart, (std::array<uint16_t, 10>{0, 1, 821, 2101}));
  EXPECT_EQ(music::TrackEnd, (std::array<uint16_t, 10>{0, 820, 2100, 2745}));
  EXPECT_EQ(music::InstrumentTable[1], kVoxsynth);
  EXPECT_EQ(music::InstrumentTable[2], kElecvibe);
  EXPECT_EQ(music::InstrumentTable[3], kMarimba);

  const std::optional<TestSong> song = ParseSong(*block);
  ASSERT_TRUE(song);
  const uint8_t volumes[] = {61, 63, 62};
  std::set<uint8_t> notes;
  for (size_t t = 0; t < 3; ++t) {
    uint32_t ticks = 0;
    for (const TestEvent& e : song->tracks[t]) {
      ticks += e.duration;
      EXPECT_EQ(e.instrument, t + 1);
      EXPECT_EQ(e.volume, volumes[t]);
      EXPECT_TRUE(e.duration >= 12 && e.duration <= 72) << e.duration;
      if (e.note != 13) {
        EXPECT_TRUE(e.octave >= 2 && e.octave <= 5) << int{e.octave};
      }
      notes.insert(e.note);
    }
    // Equal sums keep the tracks together when they wrap to their first events; 4608 ticks at
    // tempo 54 are about 85 seconds.
    EXPECT_EQ(ticks, 4608u) << "track " << t + 1;
  }
  EXPECT_EQ(notes, (std::set<uint8_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
}

// vgashow says before the show whether the loader will refuse the song: the two must agree on
// every block, or the line would call a silent show whole, or a whole one silent. Each block
// is the three-track song with one of its counts, its tempo or a track length changed, and
// enough bytes after it that no read runs out.
TEST_F(SongLoaderTest, TheLineBeforeTheShowRefusesExactlyWhatTheLoaderRefuses) {
  std::mt19937 random(11);
  const std::vector<uint8_t> whole = ThreeTrackSong().Bytes();
  const size_t first_track = 103 + 3 * 19;
  const size_t changeable[] = {0, 3, 100, 101, 102, first_track, first_track + 1};
  for (int turn = 0; turn < 400; ++turn) {
    std::vector<uint8_t> bytes = whole;
    const size_t at = changeable[random() % std::size(changeable)];
    // The track count stays within 0 to 11 so that turns fall on both sides of the limit of nine;
    // a full random byte would nearly always be past it.
    bytes[at] = static_cast<uint8_t>(at == 101 ? random() % 12 : random());
    // Filler 5 also reads as a valid track length: 0x0505 = 1285 bytes, 257 whole events.
    bytes.resize(bytes.size() + 255 * 19 + 12 * 2 + 65535 * 2, 5);
    const std::string why = runtime::WhySongRefused(bytes.data(), bytes.size());
    const uint8_t result = Load(bytes);
    // A song loaded keeps its buffer; the next turn loads another.
    if (music::SongBuffer) pc::ReleaseBlock(music::SongBuffer, music::kSongBufferBytes);
    // Cleared so that neither the next turn nor TearDown releases the same buffer again.
    music::SongBuffer = nullptr;
    EXPECT_EQ(result == music::kSongLoaded, why.empty())
        << "byte " << at << " = " << int{bytes[at]} << ": loader " << int{result} << ", line \""
        << why << "\"";
  }
}

}  // namespace
}  // namespace music_test
