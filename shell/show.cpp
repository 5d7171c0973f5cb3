#include "shell/show.h"

#include "effects/rotating_ribbon.h"
#include "effects/spinning_plate.h"
#include "effects/wave_twist.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "music/sequencer.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "pc/services/keyboard.h"
#include "runtime/data_stream.h"
#include "runtime/last_key.h"

namespace shell {

// When the wave was skipped, the stream still stands at its first picture, so these bytes
// are not the ribbon picture: they are read, keeping the stream's order, but not decoded.
// The DecodeBuffer keeps the title picture, whose palette then goes over a black screen.
void ReadRibbonPicture(bool stream_at_ribbon_picture) {
  gfx::PackedBuffer = pc::AllocateBlock(gfx::kPackedBufferBytes);
  pc::ReadFile(runtime::DataStream, gfx::PackedBuffer, runtime::kRibbonPictureBytes);
  if (stream_at_ribbon_picture) gfx::DecodePicture();
  pc::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
  gfx::PackedBuffer = nullptr;
}

void PollKey() {
  if (runtime::LastKey == runtime::kEscKey) return;
  if (pc::KeyWaiting()) runtime::LastKey = pc::ReadKeyCode();
}

void RunShow() {
  runtime::LastKey = runtime::kNeutralKey;
  gfx::ClearFrame(0, 0);
  gfx::PresentFrame(0, 0);
  PollKey();
  effects::SpinningPlate();
  PollKey();
  gfx::ApplyPalette(gfx::DecodeBuffer);
  PollKey();
  const bool wave_reads_its_pictures = runtime::LastKey != runtime::kEscKey;
  effects::WaveTwist();
  PollKey();
  ReadRibbonPicture(wave_reads_its_pictures);
  gfx::ClearFrame();
  gfx::ClearSavedFrame();
  gfx::PresentFrame();
  gfx::ApplyPalette(gfx::DecodeBuffer);
  effects::RotatingRibbon();
  music::StopSong();
}

}  // namespace shell
