// How many pixel pairs a textured line or span samples.
#pragma once

#include <cstdint>

namespace gfx {

// Set by the fills (158 outside them).
extern uint16_t TextureLength;

}  // namespace gfx
