// The song started and stopped on the main flow while an audio thread pulls the sound and so
// runs the timer interrupt: the one lock must keep them apart.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_loader.h"
#include "pc/machine.h"
#include "pc/services/bios_timer.h"
#include "pc/services/interrupts.h"
#include "pc/services/sound.h"
#include "tests/music/test_song.h"
#include "tests/support/powered_machine.h"

namespace music_test {
namespace {

TEST(AudioThreadTest, SongStartsAndStopsWhileTheDevicePulls) {
  pc::MachineOptions options;
  options.sound_pulled_by_device = true;
  support::PowerOn(options);
  std::atomic<bool> running = true;
  std::thread audio([&running] {
    std::vector<int16_t> buffer(2 * 256);
    while (running) {
      pc::PullSound(buffer.data(), 256);
      std::this_thread::yield();
    }
  });

  music::MusicStartup();
  const pc::InterruptHandler bios = pc::GetVector(8);
  OpenAsDataStream(ThreeTrackSong().Bytes());
  ASSERT_EQ(music::LoadSong(), music::kSongLoaded);
  music::PlaySong();
  const uint32_t ticks_at_start = pc::BiosTickCount();
  while (pc::BiosTickCount() < ticks_at_start + 20) std::this_thread::yield();
  music::StopSong();
  const uint32_t ticks_at_stop = pc::BiosTickCount();
  while (pc::BiosTickCount() < ticks_at_stop + 2) std::this_thread::yield();
  running = false;
  audio.join();

  EXPECT_EQ(pc::GetVector(8), bios);
  EXPECT_EQ(music::SongBuffer, nullptr);
  EXPECT_FALSE(music::TimerHooked || music::SequencerEnabled || music::TickBusy);
  support::PowerOn(pc::MachineOptions{});
}

}  // namespace
}  // namespace music_test
