#include "gfx/texture_length.h"

#include "gfx/pixel_pairs.h"

namespace gfx {

// The fills set their own length and leave this value behind.
uint16_t TextureLength = kTextureLengthBetweenFills;

}  // namespace gfx
