/*
 * Tests the stream checkers on data built by hand, with sound samples set beside variants broken
 * in one place. Picture blocks are tried token by token, a song block by the length worked out
 * from its header, and a whole made stream by adding trailers to the built-in one. A broken
 * picture or stream is reported with a problem text, a broken song with the length 0.
 */
#include "tools/stream_layout/stream_checks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "runtime/show_name.h"
#include "runtime/stream_length.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A black picture: escapes 1 and 2, one long run of 64768 zeros, the final token.
const Bytes kBlack = {1, 2, 1, 0, 0xFD, 0x00, 1, 1, 0, 1};

struct BlockCase {
  const char* what;
  Bytes block;
  const char* problem;  // null for a sound block
};

TEST(StreamChecks, FindWhatIsWrongWithAPictureBlock) {
  // A token that begins with the first escape has a two-byte count, high byte first; one with the
  // second escape has a single byte. The split run is thus 0xFC00 + 0xFF + 1 = 64512 + 255 + 1 =
  // 64768, and 0xFD01 is one byte too many.
  const BlockCase cases[] = {
      {"black picture", kBlack, nullptr},
      {"split run", {1, 2, 1, 0, 0xFC, 0x00, 2, 0, 0xFF, 2, 0, 1, 1, 1, 0, 1}, nullptr},
      {"equal escapes", {1, 1, 1, 0, 0xFD, 0x00, 1, 1, 0, 1}, "escapes are equal"},
      {"run past the picture", {1, 2, 1, 0, 0xFD, 0x01, 1, 1, 0, 1}, "produce 64769 bytes"},
      {"stops short", {1, 2, 1, 0, 0xFC, 0x00, 1, 1, 0, 1}, "not 64768"},
      {"bytes after the final token", {1, 2, 1, 0, 0xFD, 0x00, 1, 1, 0, 1, 0}, "not 4"},
      {"wrong final token", {1, 2, 1, 0, 0xFD, 0x00, 1, 1, 0, 2}, "A, A, 0, 1"},
      {"too short", {1, 2, 3}, "too short"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const bool sound = tools::CheckPictureBlock(c.block.data(), c.block.size(), problem);
    EXPECT_EQ(sound, c.problem == nullptr) << c.what << ": " << problem;
    if (c.problem) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
  }
}

TEST(StreamChecks, SongLengthFollowsFromItsCountsAndTrackLengths) {
  Bytes song(103, ' ');
  song[0] = 'F', song[1] = 'M', song[2] = '9', song[3] = '@';
  song[100] = 0, song[101] = 0, song[102] = 54;
  EXPECT_EQ(tools::SongBlockLength(song.data(), song.size()), 103u) << "no instrument, no track";
  // One instrument adds 19 bytes, and each of the two tracks adds its two-byte length and then
  // that many bytes; 0x0334 is 3 * 256 + 52 = 820.
  song[100] = 1, song[101] = 2;
  song.resize(103 + 19, 0);
  song.insert(song.end(), {0x03, 0x34});  // 820 bytes, high byte first
  song.resize(song.size() + 820, 0);
  song.insert(song.end(), {0x00, 0x05, 1, 2, 3, 4, 5});
  EXPECT_EQ(tools::SongBlockLength(song.data(), song.size()), 103u + 19 + 2 + 820 + 2 + 5);
  song[3] = '!';
  EXPECT_EQ(tools::SongBlockLength(song.data(), song.size()), 0u) << "not a song";
}

// After the pictures a made stream may carry its credits page, then its name, each whole.
TEST(StreamChecks, AMadeStreamEndsWithItsCreditsPageAndItsNameOrNothing) {
  // Binary mode keeps the bytes as they are on systems that translate line ends.
  std::ifstream file(MEDIA_STREAM, std::ios::binary);
  const std::string builtin((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  ASSERT_FALSE(builtin.empty());
  const std::string credits =
      std::string(std::begin(runtime::kCreditsMark), std::end(runtime::kCreditsMark)) +
      std::string(runtime::kCreditsCellBytes, '\x07');
  const std::string name = runtime::NameBlock("Demo \u2665");
  // The name with an escape character in it is a whole block; its content alone makes it refused.
  const struct {
    const char* what;
    std::string trailer;
    bool sound;
  } kCases[] = {
      {"nothing", "", true},
      {"a credits page", credits, true},
      {"a credits page and a name", credits + name, true},
      {"a name", name, true},
      {"a credits page cut short", credits.substr(0, 100), false},
      {"a name cut short", credits + name.substr(0, name.size() - 1), false},
      {"a name and a byte more", name + "x", false},
      {"a name no one may give", runtime::NameBlock("a\x1b[2Jb"), false},
      {"the name before the credits page", name + credits, false},
      {"other bytes", "junk", false},
  };
  for (const auto& c : kCases) {
    const std::string stream = builtin + c.trailer;
    const auto problems = tools::CheckMadeStream(Bytes(stream.begin(), stream.end()));
    // front() on an empty list is undefined, so a sound stream prints an empty text instead.
    EXPECT_EQ(problems.empty(), c.sound)
        << c.what << ": " << (problems.empty() ? "" : problems.front());
  }
}

}  // namespace
