#include "gfx/picture_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/frames.h"

namespace gfx {

namespace {

static_assert(std::endian::native == std::endian::little, "the escape scan reads words LSB first");

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of the lowest byte of `word` equal to `byte` is set, and no bit below it.
uint64_t FirstByteEqual(uint64_t word, uint8_t byte) {
  const uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kHighBits;
}

uint64_t LoadWord(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Most runs and literal stretches are short: two overlapping fixed-size stores write exactly
// `count` bytes without a call, so the decoder costs little more per token than the bytes.
template <typename Word>
void StoreOverlapping(uint8_t* out, Word head, Word tail, uint32_t count) {
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + count - sizeof tail, &tail, sizeof tail);
}

void Fill(uint8_t* out, uint8_t value, uint32_t count) {
  const uint64_t word = kOnes * value;
  if (count > 16) {
    std::memset(out, value, count);
  } else if (count >= 8) {
    StoreOverlapping<uint64_t>(out, word, word, count);
  } else if (count >= 4) {
    StoreOverlapping(out, static_cast<uint32_t>(word), static_cast<uint32_t>(word), count);
  } else if (count >= 2) {
    StoreOverlapping(out, static_cast<uint16_t>(word), static_cast<uint16_t>(word), count);
  } else if (count == 1) {
    out[0] = value;
  }
}

template <typename Word>
void CopyOverlapping(uint8_t* out, const uint8_t* in, uint32_t count) {
  Word head, tail;
  std::memcpy(&head, in, sizeof head);
  std::memcpy(&tail, in + count - sizeof tail, sizeof tail);
  StoreOverlapping(out, head, tail, count);
}

void Copy(uint8_t* out, const uint8_t* in, uint32_t count) {
  if (count > 16) {
    std::memcpy(out, in, count);
  } else if (count >= 8) {
    CopyOverlapping<uint64_t>(out, in, count);
  } else if (count >= 4) {
    CopyOverlapping<uint32_t>(out, in, count);
  } else if (count >= 2) {
    CopyOverlapping<uint16_t>(out, in, count);
  } else if (count == 1) {
    out[0] = in[0];
  }
}

struct Decoder {
  const uint8_t* in;
  uint8_t* out;
  uint8_t long_escape;
  uint8_t short_escape;
  uint32_t i = 2;  // input position
  uint32_t o = 0;  // output position

  bool HasInput(uint32_t bytes) const { return i + bytes <= kPackedBufferBytes; }

  // A run is written in full, even past the picture, into the spare bytes; one that would
  // leave the DecodeBuffer stops at its end.
  bool WriteRun(uint8_t value, uint32_t count) {
    const uint32_t room = kDecodeBufferBytes - o;
    Fill(out + o, value, std::min(count, room));
    o += count;
    return count <= room;
  }

  // The next escape byte at or after `from`, or the end of the input.
  uint32_t NextEscape(uint32_t from) const {
    for (; from + 8 <= kPackedBufferBytes; from += 8) {
      const uint64_t word = LoadWord(in + from);
      const uint64_t found = FirstByteEqual(word, long_escape) | FirstByteEqual(word, short_escape);
      if (found) return from + static_cast<uint32_t>(std::countr_zero(found)) / 8;
    }
    while (from < kPackedBufferBytes && in[from] != long_escape && in[from] != short_escape) {
      ++from;
    }
    return from;
  }

  // The literal bytes from here to the next escape, no further than the picture.
  void CopyLiterals() {
    const uint32_t count = std::min(NextEscape(i + 1) - i, kDecodedBytes - o);
    Copy(out + o, in + i, count);
    i += count;
    o += count;
  }
};

}  // namespace

// A malformed block (one that runs out of the PackedBuffer before 64768 bytes are produced,
// or a run that would leave the DecodeBuffer) stops there: what was produced so far stands,
// and the rest of the DecodeBuffer keeps what it held before.
void DecodePicture() {
  Decoder d{PackedBuffer, DecodeBuffer, PackedBuffer[0], PackedBuffer[1]};
  while (d.o < kDecodedBytes) {
    if (!d.HasInput(1)) return;
    const uint8_t t = d.in[d.i];
    if (t == d.long_escape) {
      if (!d.HasInput(4)) return;
      const uint32_t count = d.in[d.i + 2] * 256u + d.in[d.i + 3];
      if (!d.WriteRun(d.in[d.i + 1], count)) return;
      d.i += 4;
    } else if (t == d.short_escape) {
      if (!d.HasInput(3)) return;
      if (!d.WriteRun(d.in[d.i + 1], d.in[d.i + 2])) return;
      d.i += 3;
    } else {
      d.CopyLiterals();
    }
  }
}

}  // namespace gfx
