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
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/sound.h"
#include "platform/timed_devices.h"
#include "test_song.h"

namespace music_test {
namespace {

TEST(AudioThreadTest, SongStartsAndStopsWhileTheDevicePulls) {
  platform::MachineOptions options;
  options.sound_pulled_by_device = true;
  platform::ResetMachine(options);
  std::atomic<bool> running = true;
  std::thread audio([&running] {
    std::vector<int16_t> buffer(2 * 256);
    while (running) {
      platform::PullSound(buffer.data(), 256);
      std::this_thread::yield();
    }
  });

  music::MusicStartup();
  const platform::InterruptHandler bios = platform::GetVector(8);
  OpenAsDataStream(ThreeTrackSong().Bytes());
  ASSERT_EQ(music::LoadSong(), music::kSongLoaded);
  music::PlaySong();
  const uint32_t ticks_at_start = platform::BiosTickCount();
  while (platform::BiosTickCount() < ticks_at_start + 20) std::this_thread::yield();
  music::StopSong();
  const uint32_t ticks_at_stop = platform::BiosTickCount();
  while (platform::BiosTickCount() < ticks_at_stop + 2) std::this_thread::yield();
  running = false;
  audio.join();

  EXPECT_EQ(platform::GetVector(8), bios);
  EXPECT_EQ(music::SongBuffer, nullptr);
  EXPECT_FALSE(music::TimerHooked || music::SequencerEnabled || music::TickBusy);
  platform::ResetMachine(platform::MachineOptions{});
}

}  // namespace
}  // namespace music_test
