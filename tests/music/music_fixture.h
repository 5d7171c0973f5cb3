// A fresh machine, with or without the card, and the music subsystem started on it.
#pragma once

#include <gtest/gtest.h>

#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "pc/machine.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "runtime/data_stream.h"
#include "tests/support/powered_machine.h"

namespace music_test {

inline pc::MachineOptions MachineWith(bool card) {
  pc::MachineOptions options;
  options.sound = card;
  return options;
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::PowerOn(MachineWith(true));
    music::MusicStartup();
  }
  void TearDown() override {
    music::StopSong();
    // A song loaded and never played keeps its buffer to the end of the program; a test
    // ends sooner.
    if (music::SongBuffer) pc::ReleaseBlock(music::SongBuffer, music::kSongBufferBytes);
    music::SongBuffer = nullptr;
    pc::CloseFile(runtime::DataStream);
  }
};

}  // namespace music_test
