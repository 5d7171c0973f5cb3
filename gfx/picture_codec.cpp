#include "gfx/picture_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/frame_buffers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VGASHOW_WIDE_STORES 1
#endif

namespace gfx {

namespace {

// The path tests asked for; kBest leaves it to the CPU.
DecodePath chosen_path = DecodePath::kBest;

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
// A stretch of literals is first looked at this far; longer ones go on a chunk at a time.
constexpr uint32_t kShortStretchBytes = 2 * kStoreBytes;
constexpr uint32_t kChunkBytes = 4 * kStoreBytes;

// Room for the whole stores past the last byte of the longest run or stretch.
alignas(kStoreBytes) uint8_t scratch[kDecodeBufferBytes + kChunkBytes];

struct Escapes {
  __m128i long_escapes;
  __m128i short_escapes;

  // Bit k is set when bytes[k] is either escape.
  uint32_t In(__m128i bytes) const {
    return static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, long_escapes), _mm_cmpeq_epi8(bytes, short_escapes))));
  }
};

__m128i Load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void Store(uint8_t* at, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// Copies the literals from the input position on, up to the next escape or 16 * kVectors of
// them, a whole 16 bytes at a time; returns how many.
template <uint32_t kVectors>
uint32_t CopyLiterals(Decoder& d, const Escapes& escapes) {
  uint64_t found = 0;
  for (uint32_t k = 0; k < kVectors; ++k) {
    const __m128i bytes = Load(d.in + d.i + kStoreBytes * k);
    Store(scratch + d.o + kStoreBytes * k, bytes);
    found |= static_cast<uint64_t>(escapes.In(bytes)) << (kStoreBytes * k);
  }
  const uint32_t literals =
      found != 0 ? static_cast<uint32_t>(std::countr_zero(found)) : kVectors * kStoreBytes;
  d.o += literals;
  d.i += literals;
  return literals;
}

void CopyLongStretch(Decoder& d, const Escapes& escapes) {
  while (d.HasInput(kChunkBytes) && d.o + kChunkBytes <= kDecodedBytes) {
    if (CopyLiterals<kChunkBytes / kStoreBytes>(d, escapes) < kChunkBytes) return;
  }
}

// False when the run would leave the DecodeBuffer, which DecodeExactly then deals with.
bool WriteRunToken(Decoder& d) {
  const uint8_t* token = d.in + d.i;
  const bool is_long = token[0] == d.long_escape;
  const uint32_t count = is_long ? token[2] * 256u + token[3] : token[2];
  const __m128i run = _mm_set1_epi8(static_cast<char>(token[1]));
  Store(scratch + d.o, run);
  Store(scratch + d.o + kStoreBytes, run);
  if (count > 2 * kStoreBytes) {
    if (d.o + count > kDecodeBufferBytes) return false;
    for (uint32_t k = 2 * kStoreBytes; k < count; k += kStoreBytes) Store(scratch + d.o + k, run);
  }
  d.o += count;
  d.i += is_long ? 4 : 3;
  return true;
}

// Runs follow runs far more often than not, and a stretch of literals always ends at a run, so
// the branches here are mostly foreseen; each step writes whole 16-byte stores, a run's byte
// repeated or the next input bytes, of which only those before the next escape count. The
// bytes past a step are overwritten by the next one, which is why this writes to the scratch
// copy; it stops, leaving the rest to DecodeExactly, wherever a store or a load could reach an
// end.
void DecodeWithWholeStores(Decoder& d) {
  const Escapes escapes{_mm_set1_epi8(static_cast<char>(d.long_escape)),
                        _mm_set1_epi8(static_cast<char>(d.short_escape))};
  while (d.HasInput(kShortStretchBytes + 4) &&
         d.o + kShortStretchBytes + 2 * kStoreBytes <= kDecodedBytes) {
    const uint8_t t = d.in[d.i];
    if (t != d.long_escape && t != d.short_escape &&
        CopyLiterals<kShortStretchBytes / kStoreBytes>(d, escapes) == kShortStretchBytes) {
      CopyLongStretch(d, escapes);
      continue;
    }
    if (!WriteRunToken(d)) return;
  }
}

#if defined(VGASHOW_WIDE_STORES)

#define WIDE_STORES __attribute__((target("avx2,bmi,popcnt")))

constexpr uint32_t kWideBytes = 32;

WIDE_STORES inline void StoreWide(uint8_t* at, __m256i bytes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes);
}

WIDE_STORES inline __m256i LoadWide(const uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Bit k is set when bytes[k] is either escape.
WIDE_STORES inline uint32_t EscapesIn(__m256i bytes, __m256i long_escapes, __m256i short_escapes) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
      _mm256_cmpeq_epi8(bytes, long_escapes), _mm256_cmpeq_epi8(bytes, short_escapes))));
}

// Copies the literals from in[i] on, up to the next escape or kLookBytes of them, a whole 32
// bytes at a time; returns how many.
template <uint32_t kLookBytes>
WIDE_STORES inline uint32_t CopyWideLiterals(const uint8_t* in, uint32_t& i, uint32_t& o,
                                             __m256i long_escapes, __m256i short_escapes) {
  const __m256i first = LoadWide(in + i);
  StoreWide(scratch + o, first);
  uint32_t literals = 0;
  if constexpr (kLookBytes == 2 * kWideBytes) {
    const __m256i second = LoadWide(in + i + kWideBytes);
    StoreWide(scratch + o + kWideBytes, second);
    literals = static_cast<uint32_t>(_tzcnt_u64(
        EscapesIn(first, long_escapes, short_escapes) |
        static_cast<uint64_t>(EscapesIn(second, long_escapes, short_escapes)) << kWideBytes));
  } else {
    literals = _tzcnt_u32(EscapesIn(first, long_escapes, short_escapes));
  }
  i += literals;
  o += literals;
  return literals;
}

// The same steps with 32-byte stores: a stretch looked at kLookBytes at a time, a run's first
// 64 bytes stored without a test (all but a few runs of every picture are no longer), so fewer
// stores and fewer branches the predictor misses on a run's length.
template <uint32_t kLookBytes>
WIDE_STORES void DecodeWithWideStores(Decoder& d) {
  const uint8_t* in = d.in;
  uint32_t i = d.i;
  uint32_t o = d.o;
  const uint8_t long_escape = d.long_escape;
  const uint8_t short_escape = d.short_escape;
  const __m256i long_escapes = _mm256_set1_epi8(static_cast<char>(long_escape));
  const __m256i short_escapes = _mm256_set1_epi8(static_cast<char>(short_escape));
  const auto room = [&] {
    return i + 2 * kWideBytes + 4 <= kPackedBufferBytes && o + 4 * kWideBytes <= kDecodedBytes;
  };
  while (room()) {
    const uint8_t t = in[i];
    if (t != long_escape && t != short_escape &&
        CopyWideLiterals<kLookBytes>(in, i, o, long_escapes, short_escapes) == kLookBytes) {
      if constexpr (kLookBytes == 2 * kWideBytes) {
        while (room() &&
               CopyWideLiterals<kLookBytes>(in, i, o, long_escapes, short_escapes) == kLookBytes) {
        }
      }
      continue;
    }
    const uint8_t* token = in + i;
    const bool is_long = token[0] == long_escape;
    const uint32_t count = is_long ? token[2] * 256u + token[3] : token[2];
    const __m256i run = _mm256_set1_epi8(static_cast<char>(token[1]));
    StoreWide(scratch + o, run);
    StoreWide(scratch + o + kWideBytes, run);
    if (count > 2 * kWideBytes) {
      if (o + count > kDecodeBufferBytes) break;
      for (uint32_t k = 2 * kWideBytes; k < count; k += kWideBytes) StoreWide(scratch + o + k, run);
    }
    o += count;
    i += is_long ? 4 : 3;
  }
  d.i = i;
  d.o = o;
}

constexpr uint32_t kSampleBytes = 2048;

// Where escapes are sparse, the literals come in long stretches, and looking 64 bytes ahead
// saves the step (and the branch the predictor misses) that 32 would take for most of them;
// where they are dense, the stretches are short and the second 32 bytes are work wasted on
// every one. The first 2 KB of the block tell which.
WIDE_STORES bool EscapesAreSparse(const uint8_t* in, __m256i long_escapes, __m256i short_escapes) {
  uint32_t escapes = 0;
  for (uint32_t k = 0; k < kSampleBytes; k += kWideBytes) {
    escapes += static_cast<uint32_t>(
        std::popcount(EscapesIn(LoadWide(in + k), long_escapes, short_escapes)));
  }
  return escapes * 10 < kSampleBytes;
}

WIDE_STORES void DecodeWide(Decoder& d) {
  const __m256i long_escapes = _mm256_set1_epi8(static_cast<char>(d.long_escape));
  const __m256i short_escapes = _mm256_set1_epi8(static_cast<char>(d.short_escape));
  if (EscapesAreSparse(d.in, long_escapes, short_escapes)) {
    DecodeWithWideStores<2 * kWideBytes>(d);
  } else {
    DecodeWithWideStores<kWideBytes>(d);
  }
}

bool CpuHasWideStores() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}

bool HasWideStores() {
  static const bool has = CpuHasWideStores();
  return has;
}

#endif

void DecodeFast(Decoder& d) {
#if defined(VGASHOW_WIDE_STORES)
  if (chosen_path != DecodePath::kWholeStores && HasWideStores()) {
    DecodeWide(d);
  } else {
    DecodeWithWholeStores(d);
  }
#else
  DecodeWithWholeStores(d);
#endif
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
  if (chosen_path != DecodePath::kByteByByte) DecodeFast(d);
  DecodeExactly(d);
}

bool UseDecodePath(DecodePath path) {
#if defined(VGASHOW_WIDE_STORES)
  if (path == DecodePath::kWideStores && !CpuHasWideStores()) return false;
#else
  if (path == DecodePath::kWideStores) return false;
#endif
#if !defined(__SSE2__)
  if (path == DecodePath::kWholeStores) return false;
#endif
  chosen_path = path;
  return true;
}

}  // namespace gfx
