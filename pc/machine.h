// The one emulated PC: its configuration and its power-on state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

enum class OplCore { kNuked, kDosBox, kMame };

struct MachineOptions {
  // No synthesiser on the bus: its ports stay unclaimed, as on a PC without the card.
  bool sound = true;
  OplCore opl_core = OplCore::kNuked;
  // The output rate of the sound renderer.
  uint32_t sound_rate_hz = 48000;
  // Replaces the time of day as the random seed, so a run is repeatable.
  std::optional<uint32_t> random_seed;
  // The running program's full path, as the environment block carries it.
  std::string program_path;
  // A file whose first byte is the data stream's first byte, read instead of the program's
  // own file; empty for the program's own file.
  std::string data_path;
  // The time of day at power-on, in hundredths of a second since midnight (headless runs
  // start at a fixed time so that they repeat).
  uint32_t time_of_day_at_start_cs = 10u * 360000;
  // The sound is pulled by a front end's audio device (PullSound) instead of following the
  // main flow's clock.
  bool sound_pulled_by_device = false;
  // Of every output, in percent (pc/sound_volume.h).
  uint32_t volume_percent = 100;
};

// Puts every device of the PC into its power-on state. Tests call it before each case.
void ResetMachine(const MachineOptions& options);
const MachineOptions& CurrentMachineOptions();
// The host's local time of day now, in hundredths of a second since midnight: the
// time_of_day_at_start_cs of a machine that starts when the person watching does.
uint32_t HostTimeOfDayCentiseconds();

}  // namespace pc
