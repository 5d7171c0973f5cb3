// The run-length picture codec: PackedBuffer in, Palette and Picture in the DecodeBuffer out.
#pragma once

#include <cstdint>

namespace gfx {

void DecodePicture();

}  // namespace gfx
