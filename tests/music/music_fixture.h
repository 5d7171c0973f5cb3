// A fresh machine, with or without the card, and the music subsystem started on it.
#pragma once

#include <gtest/gtest.h>

#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "shell/data_stream.h"

namespace music_test {

inline platform::MachineOptions MachineWith(bool card) {
  platform::MachineOptions options;
  options.sound = card;
  return options;
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine(MachineWith(true));
    music::MusicStartup();
  }
  void TearDown() override {
    music::StopSong();
    // A song loaded and never played keeps its buffer to the end of the program; a test
    // ends sooner.
    if (music::SongBuffer) platform::ReleaseBlock(music::SongBuffer, music::kSongBufferBytes);
    music::SongBuffer = nullptr;
    platform::CloseFile(shell::DataStream);
  }
};

}  // namespace music_test
