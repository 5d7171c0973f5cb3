/*
 * Defines the shared buffer pointers, all null until storage is assigned.
 */
#include "gfx/frame_buffers.h"

namespace gfx {

uint8_t* DecodeBuffer = nullptr;
uint8_t* PackedBuffer = nullptr;
uint8_t* WorkFrame = nullptr;
uint8_t* SavedFrame = nullptr;

}  // namespace gfx
