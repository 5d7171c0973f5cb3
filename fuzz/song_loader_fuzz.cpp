// libFuzzer target: LoadSong on any song block, then a few thousand sequencer ticks from the
// timer interrupt of whatever it loaded. The loader must stay inside its tables and the
// SongBuffer, and the sequencer inside the SongBuffer, whatever the block says.
#include <cstddef>
#include <cstdint>

#include "memory_file.h"
#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_loader.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/services/files.h"
#include "runtime/data_stream.h"

namespace {

constexpr uint32_t kTicksPlayed = 3000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile song_block;
  song_block.Fill(data, size);
  // No synthesiser on the bus: the voices' register writes are the same, without the sound.
  pc::MachineOptions options;
  options.sound = false;
  options.random_seed = 1;
  pc::Machine machine(options);
  pc::InstallMachine(&machine);
  music::MusicStartup();
  pc::OpenFile(runtime::DataStream, song_block.Path());
  music::LoadSong();
  music::PlaySong();
  if (music::SongLoaded && music::Tempo > 0) {
    pc::RunMachineUntil(pc::MachineNow() +
                        uint64_t{kTicksPlayed} * pc::kTimerInputHz / music::Tempo);
  }
  music::StopSong();
  pc::CloseFile(runtime::DataStream);
  return 0;
}
