/*
 * Makes small songs, turns them into the stored byte layout and back, and puts bytes behind the
 * one global DataStream. A song goes out through Bytes, OpenAsDataStream writes it to a scratch
 * file, and ReadMore then gives what lies at the stream's position. ParseSong reads the layout
 * that Bytes writes. Each opening replaces the stream opened before.
 */
#include "tests/music/test_song.h"

#include <algorithm>
#include <fstream>

#include "pc/services/files.h"
#include "runtime/data_stream.h"
#include "tests/support/scratch_directory.h"

// The music subsystem reads the shell's stream; these tests stand in for the shell.
namespace shell {
pc::File DataStream;
}  // namespace shell

namespace music_test {

const music::Instrument kVoxsynth = {0x41, 0x41, 0x4F, 0x00, 0xF1, 0xF2,
                                     0x73, 0x74, 0x01, 0x00, 0x06};
const music::Instrument kElecvibe = {0x13, 0x91, 0x97, 0x80, 0x9A, 0x9B,
                                     0x12, 0x11, 0x02, 0x00, 0x0E};
const music::Instrument kMarimba = {0x12, 0x11, 0x15, 0x80, 0xF0, 0xF0,
                                    0x05, 0x03, 0x00, 0x00, 0x0A};

// The header is 103 bytes: the mark padded with spaces to 100, two counts and the tempo. Counts
// are cut to one byte, so at most 255 instruments or tracks survive.
std::vector<uint8_t> TestSong::Bytes() const {
  std::vector<uint8_t> bytes = {'F', 'M', '9', '@'};
  bytes.resize(100, ' ');
  bytes.push_back(static_cast<uint8_t>(instruments.size()));
  bytes.push_back(static_cast<uint8_t>(tracks.size()));
  bytes.push_back(tempo);
  for (const music::Instrument& instrument : instruments) {
    bytes.insert(bytes.end(), 8, 'i');
    bytes.insert(bytes.end(), instrument.begin(), instrument.end());
  }
  for (const std::vector<TestEvent>& track : tracks) {
    // The length is in bytes, high byte first: 128 events give 640, stored as 02 80.
    const size_t length = 5 * track.size();
    bytes.push_back(static_cast<uint8_t>(length >> 8));
    bytes.push_back(static_cast<uint8_t>(length));
    for (const TestEvent& e : track) {
      // Octave and note share a byte: octave 4, note 13 gives 4Dh. A note above 15 would spill
      // into the octave.
      bytes.insert(bytes.end(),
                   {e.instrument, e.volume, static_cast<uint8_t>(e.octave << 4 | e.note),
                    static_cast<uint8_t>(e.duration >> 8), static_cast<uint8_t>(e.duration)});
    }
  }
  return bytes;
}

TestSong ThreeTrackSong() {
  TestSong song;
  song.instruments = {kVoxsynth, kElecvibe, kMarimba};
  song.tracks.resize(3);
  // Every track gets 72 ticks a bar (48 + 24, 36 + 36, 72), so the three end together.
  for (int bar = 0; bar < 64; ++bar) {
    const auto note = static_cast<uint8_t>(bar % 12 + 1);
    song.tracks[0].push_back({1, 61, note, 4, 48});
    song.tracks[0].push_back({1, 61, 13, 4, 24});
    song.tracks[1].push_back({2, 63, static_cast<uint8_t>(13 - note), 3, 36});
    song.tracks[1].push_back({2, 63, note, 5, 36});
    song.tracks[2].push_back({3, 62, note, 2, 72});
  }
  return song;
}

// The mark is not checked, and bytes after the last track are ignored, so a block may be longer
// than its song.
std::optional<TestSong> ParseSong(const std::vector<uint8_t>& block) {
  if (block.size() < 103) return std::nullopt;
  TestSong song;
  song.tempo = block[102];
  size_t at = 103;
  for (int i = 0; i < block[100]; ++i, at += 19) {
    if (at + 19 > block.size()) return std::nullopt;
    music::Instrument instrument;
    std::copy_n(&block[at + 8], instrument.size(), instrument.begin());
    song.instruments.push_back(instrument);
  }
  for (int t = 0; t < block[101]; ++t) {
    if (at + 2 > block.size()) return std::nullopt;
    const size_t length = block[at] * 256 + block[at + 1];
    at += 2;
    if (at + length > block.size()) return std::nullopt;
    std::vector<TestEvent>& track = song.tracks.emplace_back();
    // A remainder shorter than 5 bytes makes no event, but the step by length below still passes
    // over it.
    for (size_t e = at; e + 5 <= at + length; e += 5) {
      track.push_back({block[e], block[e + 1], static_cast<uint8_t>(block[e + 2] & 15),
                       static_cast<uint8_t>(block[e + 2] >> 4),
                       static_cast<uint16_t>(block[e + 3] * 256 + block[e + 4])});
    }
    at += length;
  }
  return song;
}

std::optional<std::vector<uint8_t>> StoredSongBlock() {
  std::ifstream in(VGASHOW_STREAM_PATH, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(2911);
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

void OpenAsDataStream(const std::vector<uint8_t>& bytes) {
  const support::ScratchDirectory directory;
  // An earlier caller may have left the stream open.
  pc::CloseFile(runtime::DataStream);
  pc::OpenFile(runtime::DataStream, directory.Write("stream.bin", bytes));
  // Clears any error pending so far. A failed opening therefore shows at the next read.
  pc::TakeFileError();
}

// An error still pending from before also gives nullopt, even if this read succeeds.
std::optional<std::vector<uint8_t>> ReadMore(uint16_t count) {
  std::vector<uint8_t> bytes(count);
  pc::ReadFile(runtime::DataStream, bytes.data(), count);
  if (pc::TakeFileError() != 0) return std::nullopt;
  return bytes;
}

}  // namespace music_test
