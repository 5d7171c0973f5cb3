#include "gfx/picture_codec.h"

#include <algorithm>
#include <cstring>

#include "gfx/frames.h"

namespace gfx {

namespace {

struct Decoder {
  const uint8_t* in;
  uint8_t* out;
  uint32_t i = 2;  // input position
  uint32_t o = 0;  // output position

  bool HasInput(uint32_t bytes) const { return i + bytes <= kPackedBufferBytes; }

  // A run is written in full, even past the picture, into the spare bytes; one that would
  // leave the DecodeBuffer stops at its end.
  bool WriteRun(uint8_t value, uint32_t count) {
    const uint32_t room = kDecodeBufferBytes - o;
    std::memset(out + o, value, std::min(count, room));
    o += count;
    return count <= room;
  }
};

}  // namespace

// A malformed block (one that runs out of the PackedBuffer before 64768 bytes are produced,
// or a run that would leave the DecodeBuffer) stops there: what was produced so far stands,
// and the rest of the DecodeBuffer keeps what it held before.
void DecodePicture() {
  Decoder d{PackedBuffer, DecodeBuffer};
  const uint8_t long_escape = d.in[0];
  const uint8_t short_escape = d.in[1];
  while (d.o < kDecodedBytes) {
    if (!d.HasInput(1)) return;
    const uint8_t t = d.in[d.i];
    if (t == long_escape) {
      if (!d.HasInput(4)) return;
      const uint32_t count = d.in[d.i + 2] * 256u + d.in[d.i + 3];
      if (!d.WriteRun(d.in[d.i + 1], count)) return;
      d.i += 4;
    } else if (t == short_escape) {
      if (!d.HasInput(3)) return;
      if (!d.WriteRun(d.in[d.i + 1], d.in[d.i + 2])) return;
      d.i += 3;
    } else {
      d.out[d.o++] = t;
      d.i += 1;
    }
  }
}

}  // namespace gfx
