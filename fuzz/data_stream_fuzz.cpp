// libFuzzer target: a whole headless run, unpaced and with its frames discarded, on any data
// stream given as the --data file. It is the program's run up to its exit, which would end the
// fuzzer, so the blocks the program keeps to the end are released here instead.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/angle_tables.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "memory_file.h"
#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/front_end.h"
#include "platform/headless/headless_front_end.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "shell/credits_page.h"
#include "shell/data_stream.h"
#include "shell/show.h"

namespace {

void ReadTitlePicture() {
  gfx::PackedBuffer = platform::AllocateBlock(gfx::kPackedBufferBytes);
  platform::ReadFile(shell::DataStream, gfx::PackedBuffer, shell::kTitlePictureBytes);
  gfx::DecodePicture();
  platform::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
  gfx::PackedBuffer = nullptr;
}

void ReleaseLongLivedBlocks() {
  platform::ReleaseBlock(gfx::SavedFrame, gfx::kFrameBytes);
  platform::ReleaseBlock(gfx::WorkFrame, gfx::kFrameBytes);
  platform::ReleaseBlock(gfx::DecodeBuffer, gfx::kDecodeBufferBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile stream;
  stream.Fill(data, size);
  // The synthesiser's sound is not what is under test, and rendering it would slow each run.
  platform::MachineOptions options;
  options.sound = false;
  options.random_seed = 1;
  options.data_path = stream.Path();
  platform::ResetMachine(options);
  platform::HeadlessOptions headless;
  headless.frames_per_second = 0;
  const std::unique_ptr<platform::FrontEnd> front_end = platform::CreateHeadlessFrontEnd(headless);
  platform::SetFrontEnd(front_end.get());

  music::MusicStartup();
  shell::ShowCreditsPage();
  gfx::DecodeBuffer = platform::AllocateBlock(gfx::kDecodeBufferBytes);
  shell::OpenDataStream();
  music::LoadSong();
  music::PlaySong();
  ReadTitlePicture();
  gfx::WorkFrame = platform::AllocateBlock(gfx::kFrameBytes);
  gfx::SavedFrame = platform::AllocateBlock(gfx::kFrameBytes);
  gfx::EnterGraphicsMode(gfx::DecodeBuffer);
  gfx::BuildAngleTables();
  shell::RunShow();
  platform::SetVideoMode(platform::kTextMode);
  platform::CloseFile(shell::DataStream);

  ReleaseLongLivedBlocks();
  platform::SetFrontEnd(nullptr);
  return 0;
}
