// The loaded song and the state the sequencer plays it from, shared by the loader and the
// timer interrupt.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "music/voices.h"

namespace music {

inline constexpr int kInstrumentSlots = 64;
inline constexpr int kMaxTracks = kChannelCount;
inline constexpr uint16_t kSongBufferBytes = 65018;
inline constexpr uint8_t kEventBytes = 5;
inline constexpr uint8_t kRestNote = 13;
// One above the loudest, so the first event's volume always differs.
inline constexpr uint8_t kNoVolume = 64;

// Slots 1 to 64 (index 0 unused).
extern std::array<Instrument, kInstrumentSlots + 1> InstrumentTable;
extern uint8_t* SongBuffer;
// Tracks 1 to 9 (index 0 unused): positions, counted from 1, of each track's first and last
// byte in the SongBuffer.
extern std::array<uint16_t, kMaxTracks + 1> TrackStart;
extern std::array<uint16_t, kMaxTracks + 1> TrackEnd;
extern uint8_t TrackCount;
extern uint8_t Tempo;

struct ChannelStateRecord {
  uint8_t current_instrument = 0;
  uint8_t current_volume = kNoVolume;
  uint16_t remaining_ticks = 1;
  // Of the first byte of the channel's current event, from 1.
  int32_t position = 0;
};
// Channels 1 to 9 (index 0 unused); channel t plays track t.
extern std::array<ChannelStateRecord, kChannelCount + 1> ChannelState;

// Each flag is read by the timer interrupt, which may run on the audio thread.
extern std::atomic<bool> SongLoaded;
extern std::atomic<bool> TimerHooked;
extern std::atomic<bool> SequencerEnabled;
extern std::atomic<bool> TickBusy;

}  // namespace music
