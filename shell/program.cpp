/*
 * Runs the show from start to finish: music start-up, credits page, song, title picture, graphics
 * mode, effects, then text mode again. The steps share the gfx buffers and the open DataStream, so
 * their order matters.
 */
#include "shell/program.h"

#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "pc/services/process.h"
#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "runtime/data_stream.h"
#include "shell/credits_page.h"
#include "shell/show.h"

namespace shell {

namespace {

void ReturnToTextMode() {
  pc::SetVideoMode(pc::kTextMode);
  pc::SetTextColor(7);
  pc::SetTextBackground(0);
}

void RestoreCursorScreen() {
  pc::ClearScreen();
  pc::SetCursorShape(6, 7);
}

// Leaving early (no memory, an interrupt): the timer and the synthesiser go back first, then
// the screen, as the normal shutdown leaves it.
void EmergencyRestore() {
  music::StopSong();
  ReturnToTextMode();
  RestoreCursorScreen();
}

}  // namespace

void ReadTitlePicture() {
  // DecodePicture takes no arguments; the packed bytes reach it through this shared pointer, which
  // is cleared again once the block is released.
  gfx::PackedBuffer = pc::AllocateBlock(gfx::kPackedBufferBytes);
  pc::ReadFile(runtime::DataStream, gfx::PackedBuffer, runtime::kTitlePictureBytes);
  gfx::DecodePicture();
  pc::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
  gfx::PackedBuffer = nullptr;
}

void RunUntilExit(const std::string& data_path) {
  // Registered before the other steps, so leaving early during one of them finds it in place.
  pc::SetEmergencyRestore(EmergencyRestore);
  music::MusicStartup();
  ShowCreditsPage(data_path);
  // Has to exist before ReadTitlePicture, which decodes into it.
  gfx::DecodeBuffer = pc::AllocateBlock(gfx::kDecodeBufferBytes);
  runtime::OpenDataStream(data_path);
  // The stream is read strictly forwards, so the song must be taken before the title picture that
  // follows it.
  music::LoadSong();
  music::PlaySong();
  ReadTitlePicture();
  gfx::WorkFrame = pc::AllocateBlock(gfx::kFrameBytes);
  gfx::SavedFrame = pc::AllocateBlock(gfx::kFrameBytes);
  gfx::EnterGraphicsMode(gfx::DecodeBuffer);
  gfx::BuildAngleTables();
  RunShow();
  ReturnToTextMode();
  pc::CloseFile(runtime::DataStream);
  RestoreCursorScreen();
}

void RunProgram(const std::string& data_path) {
  RunUntilExit(data_path);
}

}  // namespace shell
