#include "shell/program.h"

#include "gfx/angle_tables.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "platform/video.h"
#include "shell/credits_page.h"
#include "shell/data_stream.h"
#include "shell/show.h"

namespace shell {

namespace {

void ReturnToTextMode() {
  platform::SetVideoMode(platform::kTextMode);
  platform::SetTextColor(7);
  platform::SetTextBackground(0);
}

void RestoreCursorScreen() {
  platform::ClearScreen();
  platform::SetCursorShape(6, 7);
}

// Leaving early (no memory, an interrupt): the timer and the synthesiser go back first, then
// the screen, as the normal shutdown leaves it.
void EmergencyRestore() {
  music::StopSong();
  ReturnToTextMode();
  RestoreCursorScreen();
}

void ReadTitlePicture() {
  gfx::PackedBuffer = platform::AllocateBlock(gfx::kPackedBufferBytes);
  platform::ReadFile(DataStream, gfx::PackedBuffer, kTitlePictureBytes);
  gfx::DecodePicture();
  platform::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
  gfx::PackedBuffer = nullptr;
}

}  // namespace

void RunUntilExit() {
  platform::SetEmergencyRestore(EmergencyRestore);
  music::MusicStartup();
  ShowCreditsPage();
  gfx::DecodeBuffer = platform::AllocateBlock(gfx::kDecodeBufferBytes);
  OpenDataStream();
  music::LoadSong();
  music::PlaySong();
  ReadTitlePicture();
  gfx::WorkFrame = platform::AllocateBlock(gfx::kFrameBytes);
  gfx::SavedFrame = platform::AllocateBlock(gfx::kFrameBytes);
  gfx::EnterGraphicsMode(gfx::DecodeBuffer);
  gfx::BuildAngleTables();
  RunShow();
  ReturnToTextMode();
  platform::CloseFile(DataStream);
  RestoreCursorScreen();
}

void RunProgram() {
  RunUntilExit();
  platform::ExitProgram(0);
}

}  // namespace shell
