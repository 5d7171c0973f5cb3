#include "gfx/picture_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/frames.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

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
    std::memset(out + o, value, std::min(count, room));
    o += count;
    return count <= room;
  }
};

// One token at a time, every bound checked.
void DecodeExactly(Decoder& d) {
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
      d.out[d.o++] = t;
      d.i += 1;
    }
  }
}

#if defined(__SSE2__)

constexpr uint32_t kStoreBytes = 16;

// Room for the two whole stores every token makes, and for the last store of the longest run.
alignas(kStoreBytes) uint8_t scratch[kDecodeBufferBytes + 2 * kStoreBytes];

// The pictures hold thousands of short runs and literal stretches in no order a branch
// predictor could learn, so each token is written as one whole 16-byte store, chosen without
// branches: a run's byte repeated, or the next 16 input bytes of which those before the next
// escape count; a second store of the run's byte covers runs of up to 32 bytes. The bytes past
// the token are overwritten by the next one, which is why this writes to the scratch copy; it
// stops, leaving the rest to DecodeExactly, wherever a store or a load could reach an end.
void DecodeWithWholeStores(Decoder& d) {
  const __m128i long_escapes = _mm_set1_epi8(static_cast<char>(d.long_escape));
  const __m128i short_escapes = _mm_set1_epi8(static_cast<char>(d.short_escape));
  while (d.HasInput(kStoreBytes) && d.o + kStoreBytes <= kDecodedBytes) {
    const uint8_t* token = d.in + d.i;
    const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(token));
    const uint32_t escapes = static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(ahead, long_escapes), _mm_cmpeq_epi8(ahead, short_escapes))));
    const bool is_run = (escapes & 1) != 0;
    const bool is_long = token[0] == d.long_escape;
    const uint32_t literals = static_cast<uint32_t>(std::countr_zero(escapes | 1u << 16));
    const uint32_t run_count = is_long ? token[2] * 256u + token[3] : token[2];
    const uint32_t count = is_run ? run_count : literals;
    const __m128i run = _mm_set1_epi8(static_cast<char>(token[1]));
    const __m128i take_run = _mm_set1_epi8(static_cast<char>(is_run ? -1 : 0));
    const __m128i bytes =
        _mm_or_si128(_mm_and_si128(take_run, run), _mm_andnot_si128(take_run, ahead));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch + d.o), bytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch + d.o + kStoreBytes), run);
    if (count > 2 * kStoreBytes) {
      if (d.o + count > kDecodeBufferBytes) return;
      for (uint32_t k = 2 * kStoreBytes; k < count; k += kStoreBytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch + d.o + k), run);
      }
    }
    d.o += count;
    d.i += is_run ? (is_long ? 4 : 3) : literals;
  }
}

void DecodeFast(Decoder& d) {
  DecodeWithWholeStores(d);
  std::memcpy(d.out, scratch, d.o);
}

#else

void DecodeFast(Decoder&) {}

#endif

}  // namespace

// A malformed block (one that runs out of the PackedBuffer before 64768 bytes are produced,
// or a run that would leave the DecodeBuffer) stops there: what was produced so far stands,
// and the rest of the DecodeBuffer keeps what it held before.
void DecodePicture() {
  Decoder d{PackedBuffer, DecodeBuffer, PackedBuffer[0], PackedBuffer[1]};
  DecodeFast(d);
  DecodeExactly(d);
}

}  // namespace gfx
