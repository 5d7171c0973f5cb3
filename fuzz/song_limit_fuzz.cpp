// libFuzzer target: LoadSong on songs up to and past the SongBuffer's 65018 bytes, built from a
// short description so that the fuzzer reaches the limit without 64 KB inputs. The input is the
// header's instrument count, track count and tempo, the instruments (8 name bytes and 11
// register bytes each), a two-byte length for each track, then a pattern of event bytes that
// fills every track, repeated. A song the loader takes is then played for a few hundred ticks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

constexpr size_t kHeaderBytes = 100;
constexpr size_t kInstrumentBytes = 8 + 11;
constexpr uint32_t kTicksPlayed = 300;

class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The rest of the input, as the event pattern.
  std::vector<uint8_t> Rest() { return {data_ + std::min(at_, size_), data_ + size_}; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::vector<uint8_t> BuildSongBlock(const uint8_t* data, size_t size) {
  InputReader input(data, size);
  std::vector<uint8_t> block = {'F', 'M', '9', '@'};
  block.resize(kHeaderBytes);
  const uint8_t instruments = input.Byte();
  const uint8_t tracks = input.Byte();
  block.push_back(instruments);
  block.push_back(tracks);
  block.push_back(input.Byte());
  // More than the loader takes are cut short: what it refuses, it refuses from the counts.
  for (size_t byte = 0; byte < (instruments % 66) * kInstrumentBytes; ++byte) {
    block.push_back(input.Byte());
  }
  std::vector<uint16_t> lengths;
  for (uint8_t t = 0; t < tracks % 11; ++t) {
    const uint8_t high = input.Byte();
    lengths.push_back(static_cast<uint16_t>(high << 8 | input.Byte()));
  }
  const std::vector<uint8_t> pattern = input.Rest();
  for (const uint16_t length : lengths) {
    block.push_back(static_cast<uint8_t>(length >> 8));
    block.push_back(static_cast<uint8_t>(length));
    for (uint16_t i = 0; i < length; ++i) {
      block.push_back(pattern.empty() ? 0 : pattern[i % pattern.size()]);
    }
  }
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile song_block;
  const std::vector<uint8_t> block = BuildSongBlock(data, size);
  song_block.Fill(block.data(), block.size());
  pc::MachineOptions options;
  options.sound = false;
  options.random_seed = 1;
  pc::Machine machine(options);
  pc::InstallMachine(&machine);
  music::MusicStartup();
  pc::OpenFile(runtime::DataStream, song_block.Path());
  const uint8_t result = music::LoadSong();
  if (result == music::kSongLoaded) {
    // Every track the loader took lies inside the SongBuffer.
    for (uint8_t t = 1; t <= music::TrackCount; ++t) {
      if (music::TrackEnd[t] > music::kSongBufferBytes) std::abort();
    }
    music::PlaySong();
    pc::RunMachineUntil(pc::MachineNow() +
                        uint64_t{kTicksPlayed} * pc::kTimerInputHz / music::Tempo);
    music::StopSong();
  }
  pc::CloseFile(runtime::DataStream);
  return 0;
}
