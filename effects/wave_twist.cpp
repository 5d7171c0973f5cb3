#include "effects/wave_twist.h"

#include <cstring>

#include "effects/wave_lines.h"
#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "gfx/rotation.h"
#include "gfx/thick_textured_lines.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "runtime/data_stream.h"
#include "runtime/last_key.h"

namespace effects {

namespace {

// Every other picture row, two rows of texture per line: row 2l, all 320 columns.
constexpr uint16_t kTextureBytesPerLine = 640;
constexpr uint16_t kTextureLength = 160;

void ReadAndDecodePicture(uint16_t block_bytes) {
  pc::ReadFile(runtime::DataStream, gfx::PackedBuffer, block_bytes);
  gfx::DecodePicture();
}

}  // namespace

// The first picture goes to the SavedFrame; the second stays in the DecodeBuffer, and its
// palette serves both.
void LoadWavePictures() {
  gfx::PackedBuffer = pc::AllocateBlock(gfx::kPackedBufferBytes);
  ReadAndDecodePicture(runtime::kFirstWavePictureBytes);
  std::memcpy(gfx::SavedFrame, gfx::Picture(), gfx::kPictureBytes);
  ReadAndDecodePicture(runtime::kSecondWavePictureBytes);
  pc::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
  gfx::PackedBuffer = nullptr;
  gfx::ApplyPalette(gfx::DecodeBuffer);
}

void DrawWaveBand(int16_t phase, int16_t angle) {
  const WaveTurn turn = WaveTurnOf(phase, angle);
  gfx::ThickLine lines[kWaveLines];
  for (int16_t line = 0; line < kWaveLines; ++line) {
    const ScreenLine ends = WaveLineEnds(turn, line);
    const uint8_t* texture =
        WaveLineShowsSecondPicture(phase, line) ? gfx::Picture() : gfx::SavedFrame;
    lines[line] = {static_cast<uint16_t>(line * kTextureBytesPerLine),
                   ends.from.x,
                   ends.from.y,
                   ends.to.x,
                   ends.to.y,
                   texture};
  }
  gfx::DrawThickTexturedLines(lines, kWaveLines, gfx::WorkFrame, kTextureLength);
}

void WaveTwist() {
  if (runtime::LastKey == runtime::kEscKey) return;
  gfx::BuildWobbleTable(20, 1.3);
  LoadWavePictures();
  WaveSchedule schedule;
  // The running angle is the shared RotationAngle itself, left at 5 when the band is done.
  gfx::RotationAngle = 0;
  do {
    gfx::ClearFrame(0, 0);
    DrawWaveBand(schedule.phase, gfx::RotationAngle);
    gfx::PresentFrame(0, 0);
  } while (AdvanceWave(gfx::RotationAngle, schedule));
  runtime::LastKey = runtime::kNeutralKey;
}

}  // namespace effects
