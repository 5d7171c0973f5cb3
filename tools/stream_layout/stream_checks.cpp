/*
 * Checks a data stream made of a song block, four packed pictures and an optional trailer, and
 * returns the problems as text. CheckStream expects each block at its fixed size, while
 * CheckMadeStream takes the song's length from the song itself and allows padded pictures. Both
 * keep a running offset, pass each picture to CheckPictureBlock and leave what follows the
 * pictures to CheckTrailer.
 */
#include "tools/stream_layout/stream_checks.h"

#include <algorithm>

#include "runtime/show_name.h"
#include "runtime/stream_length.h"

#include "tools/stream_layout/block_table.h"

namespace tools {

namespace {

constexpr size_t kUnpackedBytes = 64768;

// The length test comes first, so the comparison never reads past the stream's end.
bool MarkedAt(const std::vector<uint8_t>& stream, size_t at, const uint8_t (&mark)[4]) {
  return at + sizeof mark <= stream.size() &&
         std::equal(std::begin(mark), std::end(mark), stream.begin() + static_cast<long>(at));
}

// After the pictures a made show may carry its credits page, then its name; nothing else.
void CheckTrailer(const std::vector<uint8_t>& stream, size_t at,
                  std::vector<std::string>& problems) {
  if (at >= stream.size()) return;
  const size_t rest = stream.size() - at;
  // A credits page is recognised by its mark and stepped over by its fixed size; its contents are
  // not examined. If the stream is too short for one, the offset stays and the bytes are reported
  // below.
  if (MarkedAt(stream, at, runtime::kCreditsMark) && rest >= runtime::kCreditsBlockBytes)
    at += runtime::kCreditsBlockBytes;
  if (MarkedAt(stream, at, runtime::kNameMark) && at + sizeof runtime::kNameMark < stream.size()) {
    // A name block is the mark, one length byte and that many characters, and it must end the
    // stream. With the mark at 100 and a length of 5, the end is 100 + 4 + 1 + 5 = 110. The two
    // min calls keep the copy inside the stream when the length claims more.
    const size_t length = stream[at + sizeof runtime::kNameMark];
    const size_t end = at + sizeof runtime::kNameMark + 1 + length;
    const std::string name(
        stream.begin() + static_cast<long>(std::min(end - length, stream.size())),
        stream.begin() + static_cast<long>(std::min(end, stream.size())));
    if (end == stream.size() && runtime::CheckShowName(name).empty()) return;
    problems.push_back("the show's name after the pictures is not a name block");
    return;
  }
  if (at != stream.size())
    problems.push_back(std::to_string(rest) +
                       " bytes after the pictures that are not a credits page");
}

}  // namespace

size_t SongBlockLength(const uint8_t* block, size_t available) {
  return runtime::SongBlockBytes(block, available);
}

// Only counts what the tokens would produce; nothing is unpacked. On failure problem holds the
// reason, and on success it is left as it was.
bool CheckPictureBlock(const uint8_t* block, size_t bytes, std::string& problem, PictureEnd end) {
  if (bytes < 6) {
    problem = "too short for a picture";
    return false;
  }
  const uint8_t a = block[0], b = block[1];
  if (a == b) {
    problem = "its two escapes are equal";
    return false;
  }
  size_t in = 2, out = 0;
  // Escape a starts a 4-byte token with a two-byte count, high byte first: 1, 64 adds 320 bytes.
  // Escape b starts a 3-byte token with a one-byte count, and other bytes stand for themselves. A
  // token cut off by the block's end stops the walk, so the total stays short and is refused
  // below.
  while (out < kUnpackedBytes && in < bytes) {
    const uint8_t t = block[in];
    if (t == a) {
      if (in + 4 > bytes) break;
      out += block[in + 2] * 256u + block[in + 3];
      in += 4;
    } else if (t == b) {
      if (in + 3 > bytes) break;
      out += block[in + 2];
      in += 3;
    } else {
      ++out;
      ++in;
    }
  }
  if (out != kUnpackedBytes) {
    problem = "its tokens produce " + std::to_string(out) + " bytes, not 64768";
    return false;
  }
  // Padding is skipped by jumping to the last 4 bytes: in a 6644-byte block whose tokens end at
  // 6000, in becomes 6640. Tokens that run into those 4 bytes leave in unchanged and fail the next
  // test.
  if (end == PictureEnd::kPadded && in + 4 <= bytes) in = bytes - 4;
  if (in + 4 != bytes) {
    problem =
        "its tokens end " + std::to_string(bytes - in) + " bytes before the block's end, not 4";
    return false;
  }
  if (block[in] != a || block[in + 1] != a || block[in + 2] != 0 || block[in + 3] != 1) {
    problem = "it does not end with the token A, A, 0, 1";
    return false;
  }
  return true;
}

std::vector<std::string> CheckStream(const std::vector<uint8_t>& stream) {
  std::vector<std::string> problems;
  if (stream.size() != kStreamBytes)
    problems.push_back("the stream is " + std::to_string(stream.size()) + " bytes, not " +
                       std::to_string(kStreamBytes));
  size_t offset = 0;
  for (const StreamBlock& block : kStreamBlocks) {
    if (offset + block.bytes > stream.size()) {
      problems.push_back(std::string(block.name) + ": the stream ends inside it");
      break;
    }
    const uint8_t* bytes = stream.data() + offset;
    std::string problem;
    // Offset 0 is the song, the one block that is not a picture; its length is worked out from its
    // contents and compared with the table.
    if (offset == 0) {
      const size_t length = SongBlockLength(bytes, block.bytes);
      if (length != block.bytes)
        problems.push_back("song: its contents give " + std::to_string(length) + " bytes, not " +
                           std::to_string(block.bytes));
    } else if (!CheckPictureBlock(bytes, block.bytes, problem)) {
      problems.push_back(std::string(block.name) + ": " + problem);
    }
    offset += block.bytes;
  }
  if (offset) CheckTrailer(stream, offset, problems);
  return problems;
}

}  // namespace tools

namespace tools {

std::vector<std::string> CheckMadeStream(const std::vector<uint8_t>& stream) {
  std::vector<std::string> problems;
  // A length of 0 means the song could not be measured. The pictures' positions depend on it, so
  // both the loop and the trailer check are then skipped.
  size_t offset = SongBlockLength(stream.data(), stream.size());
  if (!offset) problems.push_back("song: not a song block, or the stream ends inside it");
  // Starts at 1 because the song is already measured; the table's song size plays no part here,
  // but the picture sizes still hold.
  for (size_t i = 1; i < kStreamBlocks.size() && offset; ++i) {
    const StreamBlock& block = kStreamBlocks[i];
    std::string problem;
    if (offset + block.bytes > stream.size()) {
      problems.push_back(std::string(block.name) + ": the stream ends inside it");
      return problems;
    }
    if (!CheckPictureBlock(stream.data() + offset, block.bytes, problem, PictureEnd::kPadded))
      problems.push_back(std::string(block.name) + ": " + problem);
    offset += block.bytes;
  }
  if (offset) CheckTrailer(stream, offset, problems);
  return problems;
}

}  // namespace tools
