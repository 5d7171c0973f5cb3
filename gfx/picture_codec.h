// The run-length picture codec: PackedBuffer in, Palette and Picture in the DecodeBuffer out.
#pragma once

#include <cstdint>

namespace gfx {

void DecodePicture();

// The ways DecodePicture may take, chosen by what the CPU has: 32-byte stores (AVX2), 16-byte
// stores (SSE2), or byte by byte. Each gives the same picture.
enum class DecodePath { kBest, kWideStores, kWholeStores, kByteByByte };

// Makes DecodePicture take `path` from now on (kBest: the CPU's best), so that every path is
// tested on any machine that has it. False, changing nothing, when this CPU or build lacks it.
bool UseDecodePath(DecodePath path);

}  // namespace gfx
