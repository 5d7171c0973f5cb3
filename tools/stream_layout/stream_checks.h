// Checks of a built data stream, block by block, independent of the programs that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The song block's own length from its counts and track lengths; 0 when the block is too
// short to say or does not start with "FM9@".
size_t SongBlockLength(const uint8_t* block, size_t available);

// Our pictures pack to their blocks exactly; a made show's may be padded between their last
// token and the final one, where the decoder never reads.
enum class PictureEnd { kExact, kPadded };

// Walks the picture block's tokens. True when they produce exactly 64768 bytes, end exactly
// 4 bytes before the block's end (or anywhere before it, padded), the escapes differ, and the
// last 4 bytes are A, A, 0, 1.
bool CheckPictureBlock(const uint8_t* block, size_t bytes, std::string& problem,
                       PictureEnd end = PictureEnd::kExact);

// Every problem with a made show's stream: any song block, then the four pictures, padded
// or not.
std::vector<std::string> CheckMadeStream(const std::vector<uint8_t>& stream);

// Every problem with the stream's layout, or none.
std::vector<std::string> CheckStream(const std::vector<uint8_t>& stream);

}  // namespace tools
