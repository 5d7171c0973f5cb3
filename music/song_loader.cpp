/*
 * Reads a song from the open DataStream in file order: header, counts and tempo, instruments, then
 * the tracks, packed end to end into SongBuffer. A failed check leaves through Refuse, which gives
 * back the buffer and closes the stream. On success the stream stays open and the buffer is kept
 * until UnhookTimer releases it.
 */
#include "music/song_loader.h"

#include <cstring>

#include "music/song.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "runtime/data_stream.h"

namespace music {

namespace {

constexpr uint16_t kHeaderBytes = 100;
constexpr uint8_t kInstrumentNameBytes = 8;
constexpr char kMagic[4] = {'F', 'M', '9', '@'};

uint8_t ReadByte() {
  uint8_t value = 0;
  pc::ReadFile(runtime::DataStream, &value, 1);
  return value;
}

bool StreamFailed() {
  return pc::TakeFileError() != 0;
}

uint8_t Refuse(uint8_t code) {
  pc::ReleaseBlock(SongBuffer, kSongBufferBytes);
  SongBuffer = nullptr;
  pc::CloseFile(runtime::DataStream);
  return code;
}

bool FitsStorage(uint8_t instruments, uint8_t tracks) {
  return instruments <= kInstrumentSlots && tracks <= kMaxTracks;
}

bool IsWholeEvents(uint16_t length) {
  return length != 0 && length % kEventBytes == 0;
}

void PrepareChannels() {
  for (uint8_t t = 1; t <= TrackCount; ++t) {
    // One tick is left and the position lies one event early, so the first tick steps onto the
    // first event: TrackStart 1 gives -4, and -4 + 5 is 1.
    ChannelState[t] = {0, kNoVolume, 1, int32_t{TrackStart[t]} - kEventBytes};
  }
}

}  // namespace

uint8_t LoadSong() {
  SongBuffer = pc::AllocateBlock(kSongBufferBytes);
  uint8_t header[kHeaderBytes] = {};
  pc::ReadFile(runtime::DataStream, header, kHeaderBytes);
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return Refuse(kSongNotFm9);

  const uint8_t instruments = ReadByte();
  const uint8_t tracks = ReadByte();
  const uint8_t tempo = ReadByte();
  // At 19 the divisor is 1193180 / 19 = 62798; at 18 it would be 66287, past 65535.
  if (!FitsStorage(instruments, tracks) || tempo < kLowestTempo) {
    // A short header leaves zeros behind: that is a read failure, not a bad song.
    if (StreamFailed()) return Refuse(kSongInstrumentReadFailed);
    return Refuse(FitsStorage(instruments, tracks) ? kSongTempoTooLow : kSongTooLarge);
  }

  for (uint8_t i = 1; i <= instruments; ++i) {
    // Read only to move the stream on to the register values.
    uint8_t name[kInstrumentNameBytes];
    pc::ReadFile(runtime::DataStream, name, kInstrumentNameBytes);
    pc::ReadFile(runtime::DataStream, InstrumentTable[i].data(), InstrumentTable[i].size());
    if (StreamFailed()) return Refuse(kSongInstrumentReadFailed);
  }

  uint32_t write_position = 1;
  for (uint8_t t = 1; t <= tracks; ++t) {
    const uint8_t high = ReadByte();
    const uint8_t low = ReadByte();
    if (StreamFailed()) return Refuse(kSongTrackLengthReadFailed);
    const auto length = static_cast<uint16_t>(high * 256 + low);
    if (!IsWholeEvents(length)) return Refuse(kSongTrackLengthInvalid);
    // The sum is 32 bits wide, so a long track cannot wrap past the limit.
    if (write_position - 1 + length > kSongBufferBytes) return Refuse(kSongTooLarge);
    pc::ReadFile(runtime::DataStream, SongBuffer + write_position - 1, length);
    if (StreamFailed()) return Refuse(kSongTrackEventsReadFailed);
    TrackStart[t] = static_cast<uint16_t>(write_position);
    // A first track of 10 bytes spans 1 to 10, and the next starts at 11.
    TrackEnd[t] = static_cast<uint16_t>(write_position + length - 1);
    write_position += length;
  }

  // Set before PrepareChannels, which loops up to it.
  TrackCount = tracks;
  Tempo = tempo;
  SongLoaded = true;
  PrepareChannels();
  return kSongLoaded;
}

}  // namespace music
