// The renderer's output through every core: the --wav file, its length and repeatability, where
// each register write is heard, and the audio device's pull.
#include <adplug/emuopl.h>
#include <adplug/wemuopl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "capture/wav_writer.h"
#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/port_bus.h"
#include "pc/services/bios_timer.h"
#include "pc/services/interrupts.h"
#include "pc/services/sound.h"
#include "tests/support/file_contents.h"
#include "tests/support/powered_machine.h"
#include "tests/support/scratch_directory.h"

namespace {

void WriteOpl(uint8_t reg, uint8_t value) {
  pc::PortOut(0x388, reg);
  pc::PortOut(0x389, value);
}

// A sine on channel 1 that sounds at once.
void SetUpTone() {
  WriteOpl(0x20, 0x01);
  WriteOpl(0x23, 0x01);
  WriteOpl(0x40, 0x3F);
  WriteOpl(0x43, 0x00);
  WriteOpl(0x60, 0xF0);
  WriteOpl(0x63, 0xF0);
  WriteOpl(0x80, 0x00);
  WriteOpl(0x83, 0x00);
  WriteOpl(0xC0, 0x00);
}

// Each tick starts or stops the tone, so the output shows where every tick fell.
bool key_down = false;
int ticks_run = 0;
void ToggleToneOnTick() {
  key_down = !key_down;
  ++ticks_run;
  WriteOpl(0xA0, 0x41);
  WriteOpl(0xB0, key_down ? 0x32 : 0x12);
  pc::PortOut(0x20, 0x20);
}

std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using pc::OplCore;

std::string CoreName(OplCore core) {
  switch (core) {
    case OplCore::kNuked:
      return "Nuked";
    case OplCore::kDosBox:
      return "DOSBox";
    case OplCore::kMame:
      return "MAME";
  }
  return "?";
}

pc::MachineOptions OptionsFor(OplCore core, uint32_t rate_hz = 48000) {
  pc::MachineOptions options;
  options.opl_core = core;
  options.sound_rate_hz = rate_hz;
  return options;
}

class SoundOutputTest : public ::testing::Test {
 protected:
  void TearDown() override { support::PowerOn(pc::MachineOptions{}); }

  std::vector<char> RecordOneSecond(pc::MachineOptions options) {
    // Each case runs in a process of its own, alongside the others.
    const support::ScratchDirectory directory;
    const std::string wav_path = directory.File("run.wav");
    capture::WavWriter wav;
    if (!wav.Open(wav_path, options.sound_rate_hz)) return {};
    support::PowerOn(options);
    pc::ScopedListener listener(
        pc::Hooks().sound_rendered,
        [&wav](const int16_t* stereo, uint32_t frames, uint32_t) { wav.Append(stereo, frames); });
    SetUpTone();
    key_down = false;
    pc::SetVector(8, ToggleToneOnTick);
    pc::RunMachineUntil(pc::kTimerInputHz);
    pc::FinishSound();
    wav.Close();
    return ReadAll(wav_path);
  }
};

class CoreOutputTest : public SoundOutputTest, public ::testing::WithParamInterface<OplCore> {};

INSTANTIATE_TEST_SUITE_P(Cores, CoreOutputTest,
                         ::testing::Values(OplCore::kNuked, OplCore::kDosBox, OplCore::kMame),
                         [](const auto& info) { return CoreName(info.param); });

TEST_P(CoreOutputTest, WavFileHoldsTheRunAsStereo16BitPcm) {
  const std::vector<char> wav = RecordOneSecond(OptionsFor(GetParam()));
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.data(), 4), "RIFF");
  EXPECT_EQ(std::string(wav.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(support::LittleEndian32At(wav, 4), wav.size() - 8);
  EXPECT_EQ(support::LittleEndian32At(wav, 20) & 0xFFFF, 1u);      // PCM
  EXPECT_EQ(support::LittleEndian32At(wav, 20) >> 16, 2u);         // channels
  EXPECT_EQ(support::LittleEndian32At(wav, 24), 48000u);           // rate
  EXPECT_EQ(support::LittleEndian32At(wav, 32) >> 16, 16u);        // bits
  EXPECT_EQ(support::LittleEndian32At(wav, 40), wav.size() - 44);  // data bytes
  bool sounds = false;
  for (size_t i = 44; i + 1 < wav.size(); i += 2) sounds |= wav[i] != 0 || wav[i + 1] != 0;
  EXPECT_TRUE(sounds);
}

TEST_P(CoreOutputTest, SameRunGivesTheSameFile) {
  EXPECT_EQ(RecordOneSecond(OptionsFor(GetParam())), RecordOneSecond(OptionsFor(GetParam())));
}

struct LengthCase {
  OplCore core;
  uint32_t rate_hz;
  // Nuked's resampler may round the run's end by a frame or two.
  int64_t frames_off_by;
};

class RunLengthTest : public SoundOutputTest, public ::testing::WithParamInterface<LengthCase> {};

INSTANTIATE_TEST_SUITE_P(
    CoresAndRates, RunLengthTest,
    ::testing::Values(LengthCase{OplCore::kNuked, 48000, 2}, LengthCase{OplCore::kNuked, 22050, 2},
                      LengthCase{OplCore::kDosBox, 48000, 0},
                      LengthCase{OplCore::kDosBox, 22050, 0}, LengthCase{OplCore::kMame, 44100, 0},
                      LengthCase{OplCore::kMame, 192000, 0}),
    [](const auto& info) {
      return CoreName(info.param.core) + "At" + std::to_string(info.param.rate_hz);
    });

// One second of machine time is one second of sound at the rate asked for.
TEST_P(RunLengthTest, OneSecondHoldsRateFrames) {
  const LengthCase& c = GetParam();
  const std::vector<char> wav = RecordOneSecond(OptionsFor(c.core, c.rate_hz));
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(support::LittleEndian32At(wav, 24), c.rate_hz);
  const auto frames = static_cast<int64_t>((wav.size() - 44) / 4);
  EXPECT_NEAR(frames, c.rate_hz, c.frames_off_by);
}

struct HeardWrite {
  pc::Cycles when;
  uint8_t reg;
  uint8_t value;
};

void RecordHeardWrite(pc::Cycles when, uint8_t reg, uint8_t value, void* context) {
  static_cast<std::vector<HeardWrite>*>(context)->push_back({when, reg, value});
}

void Collect(const int16_t* stereo, uint32_t frames, void* context) {
  auto& samples = *static_cast<std::vector<int16_t>*>(context);
  samples.insert(samples.end(), stereo, stereo + 2 * frames);
}

std::unique_ptr<Copl> CoreAt(OplCore core, uint32_t rate_hz) {
  if (core == OplCore::kDosBox) return std::make_unique<CWemuopl>(rate_hz, true, true);
  auto chip = std::make_unique<CEmuopl>(rate_hz, true, true);
  chip->settype(Copl::TYPE_OPL2);
  return chip;
}

// The core on its own at `rate_hz`, each write made before the sample its cycle falls in.
std::vector<int16_t> Replay(OplCore core, uint32_t rate_hz, const std::vector<HeardWrite>& writes,
                            uint64_t frames) {
  std::unique_ptr<Copl> chip = CoreAt(core, rate_hz);
  chip->init();
  std::vector<int16_t> output(2 * frames);
  uint64_t done = 0;
  const auto render_to = [&](uint64_t sample) {
    while (done < sample) {
      const auto step = static_cast<int>(std::min<uint64_t>(sample - done, 512));
      chip->update(&output[2 * done], step);
      done += step;
    }
  };
  for (const HeardWrite& w : writes) {
    render_to(std::min(w.when * rate_hz / pc::kTimerInputHz, frames));
    chip->write(w.reg, w.value);
  }
  render_to(frames);
  return output;
}

class DirectCoreTest : public SoundOutputTest, public ::testing::WithParamInterface<OplCore> {};

INSTANTIATE_TEST_SUITE_P(Cores, DirectCoreTest, ::testing::Values(OplCore::kDosBox, OplCore::kMame),
                         [](const auto& info) { return CoreName(info.param); });

// DOSBox and MAME synthesise the output rate themselves: the run's sound is the bare core's,
// sample for sample, with every write on the output sample of the cycle it was heard at. Ticks
// and writes of the main flow at odd cycles put writes at every fraction of a sample.
TEST_P(DirectCoreTest, EveryWriteIsHeardFromTheSampleOfItsCycle) {
  constexpr uint32_t kRateHz = 44100;
  std::vector<HeardWrite> writes;
  std::vector<int16_t> heard;
  support::PowerOn(OptionsFor(GetParam(), kRateHz));
  const pc::ListenerId opl_listener = pc::Hooks().opl_write.Listen(
      [context = &writes](pc::Cycles when, uint8_t reg, uint8_t value) {
        RecordHeardWrite(when, reg, value, context);
      });
  const pc::ListenerId sound_listener = pc::Hooks().sound_rendered.Listen(
      [context = &heard](const int16_t* stereo, uint32_t frames, uint32_t) {
        Collect(stereo, frames, context);
      });
  SetUpTone();
  key_down = false;
  pc::SetVector(8, ToggleToneOnTick);
  uint8_t f_number = 0x41;
  for (pc::Cycles t = 0; t < pc::kTimerInputHz / 2; t += 7919) {
    pc::RunMachineUntil(t);
    WriteOpl(0xA0, f_number += 3);
  }
  const pc::Cycles end = pc::MachineNow();
  pc::FinishSound();
  pc::Hooks().sound_rendered.Forget(sound_listener);
  pc::Hooks().opl_write.Forget(opl_listener);
  ASSERT_GT(writes.size(), 100u);
  const uint64_t frames = heard.size() / 2;
  EXPECT_EQ(frames, end * kRateHz / pc::kTimerInputHz);
  EXPECT_EQ(heard, Replay(GetParam(), kRateHz, writes, frames));
}

std::vector<int16_t> PullTwoSeconds(OplCore core, uint32_t chunk_frames) {
  pc::MachineOptions options = OptionsFor(core);
  options.sound_pulled_by_device = true;
  support::PowerOn(options);
  SetUpTone();
  key_down = false;
  ticks_run = 0;
  pc::SetVector(8, ToggleToneOnTick);
  std::vector<int16_t> samples(2 * 96000);
  for (uint32_t done = 0; done < 96000;) {
    const uint32_t frames = std::min(chunk_frames, 96000 - done);
    pc::PullSound(&samples[2 * done], frames);
    done += frames;
  }
  return samples;
}

// Ticks fall on their own samples, so the sound cannot depend on the audio device's buffers.
TEST_P(CoreOutputTest, PulledSoundDoesNotDependOnBufferSizes) {
  const std::vector<int16_t> small = PullTwoSeconds(GetParam(), 97);
  EXPECT_EQ(small, PullTwoSeconds(GetParam(), 4096));
  EXPECT_NE(small, std::vector<int16_t>(small.size(), 0));
}

// The same ticks on the same samples whether the main flow's clock or the device moves time.
TEST_P(CoreOutputTest, HeadlessRunSoundsAsThePulledOne) {
  const std::vector<int16_t> pulled = PullTwoSeconds(GetParam(), 512);
  support::PowerOn(OptionsFor(GetParam()));
  std::vector<int16_t> headless;
  headless.reserve(pulled.size() + 4096);
  const pc::ListenerId sound_listener = pc::Hooks().sound_rendered.Listen(
      [context = &headless](const int16_t* stereo, uint32_t frames, uint32_t) {
        Collect(stereo, frames, context);
      });
  SetUpTone();
  key_down = false;
  pc::SetVector(8, ToggleToneOnTick);
  for (pc::Cycles t = 0; headless.size() < pulled.size(); t += 17041) {
    pc::RunMachineUntil(t);
  }
  pc::Hooks().sound_rendered.Forget(sound_listener);
  headless.resize(pulled.size());
  EXPECT_EQ(headless, pulled);
}

TEST_P(CoreOutputTest, PullingMovesTheMachineOnByTheSoundItRenders) {
  PullTwoSeconds(GetParam(), 1024);
  // 2 s of 18.2065 Hz ticks, give or take Nuked's resampler's latency.
  EXPECT_NEAR(ticks_run, 36, 2);
}

TEST_F(SoundOutputTest, PullingWithoutTheCardMovesTheMachineOnBySilence) {
  pc::MachineOptions options;
  options.sound = false;
  options.sound_pulled_by_device = true;
  support::PowerOn(options);
  std::vector<int16_t> buffer(2 * 48000);
  pc::PullSound(buffer.data(), 48000);
  EXPECT_EQ(pc::BiosTickCount(), 18u);  // 1 s at 18.2065 Hz
  EXPECT_EQ(buffer, std::vector<int16_t>(buffer.size(), 0));
}

TEST_F(SoundOutputTest, WithoutTheCardItsPortsAreUnclaimed) {
  pc::MachineOptions options;
  options.sound = false;
  support::PowerOn(options);
  EXPECT_EQ(pc::PortIn(0x388), 0xFF);
  support::PowerOn(pc::MachineOptions{});
  EXPECT_EQ(pc::PortIn(0x388), 0x06);
}

}  // namespace
