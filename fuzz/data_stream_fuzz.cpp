// libFuzzer target: any data stream, given as the --data file, read as the show reads it: the
// song loaded and playing, the title, the two wave and the ribbon pictures decoded, with a frame
// or two of each effect drawn from what was decoded. The effects' geometry does not depend on
// the stream, so a few frames reach all that the stream can reach without the thousands of
// frames of the paced show. The input's first byte says where Esc is read, as the show's key
// polls would read it: never, before the wave (whose pictures are then never decoded, and the
// ribbon's block is read from the wrong place), or before the ribbon; the rest is the stream.
#include <cstddef>
#include <cstdint>

#include "effects/closing_zoom.h"
#include "effects/draw_ribbon.h"
#include "effects/spinning_plate.h"
#include "effects/wave_twist.h"
#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "memory_file.h"
#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "runtime/data_stream.h"
#include "runtime/last_key.h"
#include "shell/program.h"
#include "shell/show.h"

namespace {

enum EscRead : uint8_t { kNoEsc, kEscBeforeWave, kEscBeforeRibbon, kEscChoices };

// Each frame lets 1/70 s of machine time pass, so that the sequencer plays the song between
// the frames as it does in the show.
class FrameClockFrontEnd final : public pc::FrontEnd {
 public:
  void FrameCompleted(pc::Cycles, const pc::ScreenView&) override {
    pc::RunMachineUntil(pc::MachineNow() + pc::kTimerInputHz / 70);
  }
  void WaitForKey() override {}
  void Delay(uint16_t) override {}
  void KeyPolled() override {}
  void ScreenChanged() override {}
};

template <typename DrawFrame>
void PresentFrame(DrawFrame draw) {
  gfx::ClearFrame(0, 0);
  draw();
  gfx::PresentFrame(0, 0);
}

void AllocateFrames() {
  gfx::DecodeBuffer = pc::AllocateBlock(gfx::kDecodeBufferBytes);
  gfx::WorkFrame = pc::AllocateBlock(gfx::kFrameBytes);
  gfx::SavedFrame = pc::AllocateBlock(gfx::kFrameBytes);
}

void ReleaseFrames() {
  pc::ReleaseBlock(gfx::SavedFrame, gfx::kFrameBytes);
  pc::ReleaseBlock(gfx::WorkFrame, gfx::kFrameBytes);
  pc::ReleaseBlock(gfx::DecodeBuffer, gfx::kDecodeBufferBytes);
}

void Plate() {
  PresentFrame([] { effects::DrawPlate(37, {true, true, true}); });
  PresentFrame([] { effects::DrawZoomStep(0); });
}

// Phase 0 reads the wobble table, phase 2 the second picture too.
void Wave() {
  effects::LoadWavePictures();
  gfx::BuildWobbleTable(20, 1.3);
  PresentFrame([] { effects::DrawWaveBand(0, 100); });
  PresentFrame([] { effects::DrawWaveBand(2, 300); });
}

void Ribbon() {
  gfx::BuildWobbleTable(30, 1.5);
  PresentFrame([] { effects::DrawRibbon(45, 30); });
  PresentFrame([] { effects::DrawZoomStep(15); });
}

void ReadShow(EscRead esc) {
  Plate();
  gfx::ApplyPalette(gfx::DecodeBuffer);
  runtime::LastKey = esc == kEscBeforeWave ? runtime::kEscKey : runtime::kNeutralKey;
  const bool wave_reads_its_pictures = runtime::LastKey != runtime::kEscKey;
  if (wave_reads_its_pictures) Wave();
  if (esc == kEscBeforeRibbon) runtime::LastKey = runtime::kEscKey;
  shell::ReadRibbonPicture(wave_reads_its_pictures);
  gfx::ApplyPalette(gfx::DecodeBuffer);
  if (runtime::LastKey != runtime::kEscKey) Ribbon();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gfx::BuildAngleTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static fuzz::MemoryFile stream;
  stream.Fill(data + 1, size - 1);
  // The synthesiser's sound is not what is under test here (see opl_cores_fuzz).
  pc::MachineOptions options;
  options.sound = false;
  options.random_seed = 1;
  options.data_path = stream.Path();
  pc::Machine machine(options);
  pc::InstallMachine(&machine);
  // The front end belongs to the machine it drives.
  static FrameClockFrontEnd front_end;
  pc::SetFrontEnd(&front_end);

  music::MusicStartup();
  AllocateFrames();
  runtime::OpenDataStream(stream.Path());
  music::LoadSong();
  music::PlaySong();
  shell::ReadTitlePicture();
  gfx::EnterGraphicsMode(gfx::DecodeBuffer);
  ReadShow(static_cast<EscRead>(data[0] % kEscChoices));
  music::StopSong();
  pc::CloseFile(runtime::DataStream);
  ReleaseFrames();
  pc::InstallMachine(nullptr);
  return 0;
}
