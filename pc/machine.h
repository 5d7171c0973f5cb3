// The emulated PC as an object: a Machine owns its devices, clocks, port bus and hooks, built
// in its power-on state from its options. The show's procedures (pc/services/*.h) act on the
// one machine that is installed; hosts are handed the machine, and machines built side by
// side step in turns (RunUntil) without being installed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/cycles.h"
#include "pc/run_defaults.h"
#include "pc/screen_view.h"

namespace pc {

struct MachineOptions {
  // No synthesiser on the bus: its ports stay unclaimed, as on a PC without the card.
  bool sound = true;
  OplCore opl_core = kDefaultOplCore;
  // The output rate of the sound renderer.
  uint32_t sound_rate_hz = kDefaultSoundRateHz;
  // Replaces the time of day as the random seed, so a run is repeatable.
  std::optional<uint32_t> random_seed;
  // The running program's full path, as the environment block carries it.
  std::string program_path;
  // The environment block's name=value strings, in order.
  std::vector<std::string> environment;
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
  uint32_t volume_percent = kDefaultVolumePercent;
  // The allocation, counted from 1, that fails as if memory had run out, so that tests can
  // take each block away in turn; 0 for none.
  uint32_t failing_allocation = 0;
};

class MachineCore;
struct MachineHooks;

class Machine {
 public:
  explicit Machine(const MachineOptions& options);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineOptions& options() const;
  MachineHooks& hooks();
  // The screen as it stands now: for a host that shows it.
  ScreenView screen() const;
  // The main flow's clock, and steps it on to `until` with the devices (the timer's interrupts
  // run their handlers on this machine): installed or not, so that machines can run in turns.
  Cycles Now() const;
  void RunUntil(Cycles until);
  // An audio device takes `frames` of the sound from any thread (pc/services/sound.h).
  void PullSound(int16_t* interleaved_stereo, uint32_t frames);
  MachineCore& core() { return *core_; }

 private:
  std::unique_ptr<MachineCore> core_;
};

// The machine the show's procedures act on from now on; null for none. The show's alone: hosts
// (front ends, recorders, app/, tools) are handed the machine they work on.
void InstallMachine(Machine* machine);
Machine& InstalledMachine();
const MachineOptions& CurrentMachineOptions();
// The host's local time of day now, in hundredths of a second since midnight: the
// time_of_day_at_start_cs of a machine that starts when the person watching does.
uint32_t HostTimeOfDayCentiseconds();

}  // namespace pc
