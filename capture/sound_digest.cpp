/*
 * Feeds each rendered block of sound into a running hash and frame count, then at the shutdown
 * hook finishes the hash and hands the sink its line.
 */
#include "capture/sound_digest.h"

#include <bit>
#include <utility>

namespace capture {

SoundDigest::SoundDigest(pc::MachineHooks& hooks, LineSink line)
    : line_(std::move(line)),
      sound_listener_(hooks.sound_rendered,
                      [this](const int16_t* interleaved_stereo, uint32_t frames, uint32_t) {
                        Take(interleaved_stereo, frames);
                      }),
      shutdown_listener_(hooks.shutting_down, [this](pc::Cycles, bool&) {
        line_("audio " + std::to_string(frames_) + " " + HexDigest(digest_.Finish()));
      }) {}

void SoundDigest::Take(const int16_t* interleaved_stereo, uint32_t frames) {
  static_assert(std::endian::native == std::endian::little, "the samples are hashed as stored");
  // A frame is two 16-bit samples, so 480 frames add 1920 bytes; size_t keeps the product from
  // wrapping at 32 bits.
  digest_.Add(reinterpret_cast<const uint8_t*>(interleaved_stereo), 4 * size_t{frames});
  frames_ += frames;
}

}  // namespace capture
