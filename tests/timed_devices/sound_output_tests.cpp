// The renderer's output: the --wav file, its repeatability, and the audio device's pull.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/machine_time.h"
#include "platform/ports.h"
#include "platform/sound.h"
#include "platform/sound_capture.h"
#include "platform/timed_devices.h"

namespace {

void WriteOpl(uint8_t reg, uint8_t value) {
  platform::PortOut(0x388, reg);
  platform::PortOut(0x389, value);
}

// A sine on channel 1 that sounds at once.
void SetUpTone() {
  WriteOpl(0x20, 0x01);
  WriteOpl(0x23, 0x01);
  // 0x3F is the greatest attenuation: it mutes the modulator and leaves the carrier a plain sine.
  WriteOpl(0x40, 0x3F);
  WriteOpl(0x43, 0x00);
  // The fastest attack with no decay brings the tone to its level as soon as the key goes on.
  WriteOpl(0x60, 0xF0);
  WriteOpl(0x63, 0xF0);
  WriteOpl(0x80, 0x00);
  WriteOpl(0x83, 0x00);
  WriteOpl(0xC0, 0x00);
}

// Each tick starts or stops the tone, so the output shows where every tick fell.
bool key_down = false;
// Lets a case check how far the machine moved while only sound was being pulled.
int ticks_run = 0;
void ToggleToneOnTick() {
  key_down = !key_down;
  ++ticks_run;
  WriteOpl(0xA0, 0x41);
  // The two values differ only in bit 5, the key-on bit, so the pitch stays the same.
  WriteOpl(0xB0, key_down ? 0x32 : 0x12);
  platform::PortOut(0x20, 0x20);
}

// A file that cannot be opened gives an empty vector, which the size check in the WAV case
// catches.
std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t LittleEndian32(const std::vector<char>& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

class SoundOutputTest : public ::testing::Test {
 protected:
  // Keeps one case's options and tick handler from reaching the next.
  void TearDown() override { platform::ResetTimedDevices(platform::MachineOptions{}); }

  std::vector<char> RecordOneSecond(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() / name;
    platform::MachineOptions options;
    options.wav_path = path.string();
    platform::ResetTimedDevices(options);
    SetUpTone();
    // key_down is global and keeps the last run's state; two runs can match only if both start
    // with the key up.
    key_down = false;
    platform::SetVector(8, ToggleToneOnTick);
    // This many cycles make one second of machine time.
    platform::RunMachineUntil(platform::kTimerInputHz);
    // The devices are shut down before the file is read, as the header's sizes are checked against
    // its full length.
    platform::ShutDownTimedDevices();
    std::vector<char> bytes = ReadAll(path);
    std::filesystem::remove(path);
    return bytes;
  }
};

TEST_F(SoundOutputTest, WavFileHoldsTheRunAsStereo16BitPcm) {
  const std::vector<char> wav = RecordOneSecond("vgashow_sound_test.wav");
  // The fixed offsets below need the whole 44-byte header.
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.data(), 4), "RIFF");
  EXPECT_EQ(std::string(wav.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndian32(wav, 4), wav.size() - 8);
  // This word holds two 16-bit fields: the format in its low half and the channel count in its
  // high half.
  EXPECT_EQ(LittleEndian32(wav, 20) & 0xFFFF, 1u);      // PCM
  EXPECT_EQ(LittleEndian32(wav, 20) >> 16, 2u);         // channels
  EXPECT_EQ(LittleEndian32(wav, 24), 48000u);           // rate
  EXPECT_EQ(LittleEndian32(wav, 32) >> 16, 16u);        // bits
  EXPECT_EQ(LittleEndian32(wav, 40), wav.size() - 44);  // data bytes
  // A stereo frame takes 4 bytes, so one second is about 192000 bytes of data.
  const int64_t frames = (wav.size() - 44) / 4;
  EXPECT_NEAR(frames, 48000, 2);
  bool sounds = false;
  for (size_t i = 44; i + 1 < wav.size(); i += 2) sounds |= wav[i] != 0 || wav[i + 1] != 0;
  EXPECT_TRUE(sounds);
}

TEST_F(SoundOutputTest, SameRunGivesTheSameFile) {
  EXPECT_EQ(RecordOneSecond("vgashow_sound_a.wav"), RecordOneSecond("vgashow_sound_b.wav"));
}

// Renders 96000 stereo frames, two seconds at 48000 Hz. The pulls alone move the machine on;
// nothing here calls RunMachineUntil.
std::vector<int16_t> PullTwoSeconds(uint32_t chunk_frames) {
  platform::MachineOptions options;
  options.sound_pulled_by_device = true;
  platform::ResetTimedDevices(options);
  SetUpTone();
  key_down = false;
  ticks_run = 0;
  platform::SetVector(8, ToggleToneOnTick);
  std::vector<int16_t> samples(2 * 96000);
  for (uint32_t done = 0; done < 96000;) {
    // Cuts the last pull to what is left: with chunks of 97, 989 full pulls leave 67 frames.
    const uint32_t frames = std::min(chunk_frames, 96000 - done);
    platform::PullSound(&samples[2 * done], frames);
    done += frames;
  }
  return samples;
}

// Ticks fall on their own samples, so the sound cannot depend on the audio device's buffers.
TEST_F(SoundOutputTest, PulledSoundDoesNotDependOnBufferSizes) {
  const std::vector<int16_t> small = PullTwoSeconds(97);
  EXPECT_EQ(small, PullTwoSeconds(4096));
  // Two silent runs would be equal as well, so the sound must also be shown to be there.
  EXPECT_NE(small, std::vector<int16_t>(small.size(), 0));
}

// frames counts left and right pairs, hence twice as many values to append.
void Collect(const int16_t* stereo, uint32_t frames, void* context) {
  auto& samples = *static_cast<std::vector<int16_t>*>(context);
  samples.insert(samples.end(), stereo, stereo + 2 * frames);
}

// The same ticks on the same samples whether the main flow's clock or the device moves time.
TEST_F(SoundOutputTest, HeadlessRunSoundsAsThePulledOne) {
  const std::vector<int16_t> pulled = PullTwoSeconds(512);
  platform::ResetTimedDevices(platform::MachineOptions{});
  std::vector<int16_t> headless;
  headless.reserve(pulled.size() + 4096);
  platform::SetSoundSink(Collect, &headless);
  SetUpTone();
  key_down = false;
  platform::SetVector(8, ToggleToneOnTick);
  // The number of samples received ends the loop, not a cycle count. A tick period of 65536 is no
  // multiple of 17041, so ticks also fall inside a step.
  for (platform::Cycles t = 0; headless.size() < pulled.size(); t += 17041) {
    platform::RunMachineUntil(t);
  }
  // The sink holds the address of headless, a local, and must be unhooked before it goes.
  platform::SetSoundSink(nullptr, nullptr);
  // The last step can render past two seconds; the surplus is cut off before comparing.
  headless.resize(pulled.size());
  EXPECT_EQ(headless, pulled);
}

TEST_F(SoundOutputTest, PullingMovesTheMachineOnByTheSoundItRenders) {
  PullTwoSeconds(1024);
  // 2 s of 18.2065 Hz ticks, give or take the resampler's latency.
  EXPECT_NEAR(ticks_run, 36, 2);
  platform::MachineOptions options;
  // Without the card a pull must still move the clock on while giving only zeros.
  options.sound = false;
  options.sound_pulled_by_device = true;
  // The count of 18 below also relies on this reset putting the BIOS handler back in place of
  // ToggleToneOnTick.
  platform::ResetTimedDevices(options);
  std::vector<int16_t> buffer(2 * 48000);
  platform::PullSound(buffer.data(), 48000);
  EXPECT_EQ(platform::BiosTickCount(), 18u);  // 1 s at 18.2065 Hz
  EXPECT_EQ(buffer, std::vector<int16_t>(buffer.size(), 0));
}

TEST_F(SoundOutputTest, WithoutTheCardItsPortsAreUnclaimed) {
  platform::MachineOptions options;
  options.sound = false;
  platform::ResetTimedDevices(options);
  EXPECT_EQ(platform::PortIn(0x388), 0xFF);
  platform::ResetTimedDevices(platform::MachineOptions{});
  // The same port answers once the card is back, so the 0xFF above is due to its absence.
  EXPECT_EQ(platform::PortIn(0x388), 0x06);
}

}  // namespace
