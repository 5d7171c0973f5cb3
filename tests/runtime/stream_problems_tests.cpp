// What vgashow says of a stream before the show: the song loader's own limits, each at its
// edge, and a credits page that begins but does not end.
#include "runtime/stream_problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/stream_length.h"

namespace {

struct SongShape {
  int instruments = 3;
  int tempo = 54;
  std::vector<int> track_bytes = {5, 10};
};

std::vector<uint8_t> SongBlock(const SongShape& shape) {
  std::vector<uint8_t> block = {'F', 'M', '9', '@'};
  block.resize(100, ' ');
  block.push_back(static_cast<uint8_t>(shape.instruments));
  block.push_back(static_cast<uint8_t>(shape.track_bytes.size()));
  block.push_back(static_cast<uint8_t>(shape.tempo));
  block.resize(block.size() + 19 * shape.instruments);
  for (const int bytes : shape.track_bytes) {
    block.push_back(static_cast<uint8_t>(bytes >> 8));
    block.push_back(static_cast<uint8_t>(bytes));
    block.resize(block.size() + bytes, 1);
  }
  return block;
}

TEST(StreamProblems, TheLoadersLimitsEachAtItsEdge) {
  const struct {
    const char* name;
    SongShape shape;
    const char* refusal;  // empty: taken
  } cases[] = {
      {"Taken", {}, ""},
      {"SixtyFourInstruments", {64, 54, {5}}, ""},
      {"SixtyFiveInstruments", {65, 54, {5}}, "65 instruments where the show holds 64"},
      {"NineTracks", {3, 54, std::vector<int>(9, 5)}, ""},
      {"TenTracks", {3, 54, std::vector<int>(10, 5)}, "10 tracks where the show plays 9"},
      {"TempoNineteen", {3, 19, {5}}, ""},
      {"TempoEighteen", {3, 18, {5}}, "a tempo of 18 where the show plays 19 to 255"},
      {"EmptyTrack", {3, 54, {5, 0}}, "track 2 is 0 bytes long, not a whole number"},
      {"PartOfAnEvent", {3, 54, {7}}, "track 1 is 7 bytes long, not a whole number"},
      {"AsMuchAsTheBufferHolds", {3, 54, {65015}}, ""},
      {"PastTheBuffer", {3, 54, {65010, 10}}, "tracks of more than the show's 65018 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto block = SongBlock(c.shape);
    const std::string why = runtime::WhySongRefused(block.data(), block.size());
    if (*c.refusal) {
      EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << why;
    } else {
      EXPECT_EQ(why, "");
    }
  }
}

// Cut short before the loader would decide, a stream is a read failure, which the line for a
// stream cut short tells; a refusal is only what the loader would refuse on whole bytes.
TEST(StreamProblems, AStreamCutBeforeTheRefusalIsNoRefusal) {
  const auto block = SongBlock({3, 54, {5, 7}});
  const size_t second_track = 103 + 3 * 19 + 2 + 5;
  EXPECT_EQ(runtime::WhySongRefused(block.data(), second_track + 1), "");
  EXPECT_NE(runtime::WhySongRefused(block.data(), second_track + 2), "");
  EXPECT_EQ(runtime::WhySongRefused(block.data(), 3), "");
  EXPECT_EQ(runtime::WhySongRefused(block.data(), 102), "");
}

TEST(StreamProblems, ACreditsPageIsCutShortOnlyWhenItsMarkBeginsIt) {
  std::vector<uint8_t> page = {'C', 'R', '2', '5'};
  page.resize(runtime::kCreditsBlockBytes, 7);
  const struct {
    size_t available;
    bool cut;
  } cases[] = {{0, false},
               {1, true},
               {4, true},
               {100, true},
               {runtime::kCreditsBlockBytes - 1, true},
               {runtime::kCreditsBlockBytes, false}};
  for (const auto& c : cases)
    EXPECT_EQ(runtime::IsCreditsPageCutShort(page.data(), c.available), c.cut) << c.available;
  const std::vector<uint8_t> other(100, 'x');
  EXPECT_FALSE(runtime::IsCreditsPageCutShort(other.data(), other.size()));
}

}  // namespace
