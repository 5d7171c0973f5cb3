/*
 * Storage for the song state: with no buffer and every flag false at the start, a timer tick that
 * comes before a song plays nothing.
 */
#include "music/song.h"

namespace music {

std::array<Instrument, kInstrumentSlots + 1> InstrumentTable{};
uint8_t* SongBuffer = nullptr;
std::array<uint16_t, kMaxTracks + 1> TrackStart{};
std::array<uint16_t, kMaxTracks + 1> TrackEnd{};
uint8_t TrackCount = 0;
uint8_t Tempo = 0;
std::array<ChannelStateRecord, kChannelCount + 1> ChannelState{};

std::atomic<bool> SongLoaded = false;
std::atomic<bool> TimerHooked = false;
std::atomic<bool> SequencerEnabled = false;
std::atomic<bool> TickBusy = false;

}  // namespace music
