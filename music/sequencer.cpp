#include "music/sequencer.h"

#include "music/opl_access.h"
#include "music/song.h"
#include "music/voices.h"
#include "pc/port_bus.h"
#include "pc/services/heap.h"
#include "pc/services/interrupts.h"

namespace music {

uint8_t ChainCounter = 0;

namespace {

constexpr uint16_t kTimerModePort = 0x43;
constexpr uint16_t kTimerCountPort = 0x40;
constexpr uint16_t kInterruptCommandPort = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;
// Channel 0, low byte then high byte, mode 2 (rate generator), binary. The BIOS's own rate is
// given back in mode 2 as well, with a count of 0 for 65536.
constexpr uint8_t kChannel0RateGenerator = 0x34;
// The BIOS clock's nominal input rate (the chip's is 1193182 Hz).
constexpr uint32_t kTimerClockHz = 1193180;
// The BIOS handler's own rate, about 18 calls a second.
constexpr uint8_t kBiosTicksPerSecond = 18;

pc::InterruptHandler PreviousTimerHandler = nullptr;

void WriteTimer(uint16_t count) {
  pc::PortOut(kTimerModePort, kChannel0RateGenerator);
  pc::PortOut(kTimerCountPort, static_cast<uint8_t>(count & 0xFF));
  pc::PortOut(kTimerCountPort, static_cast<uint8_t>(count >> 8));
}

bool IsInstrumentSlot(uint8_t number) {
  return number >= 1 && number <= kInstrumentSlots;
}

// An instrument number outside the table changes the channel's state but loads nothing.
void PlayEvent(uint8_t channel, const uint8_t* event) {
  ChannelStateRecord& state = ChannelState[channel];
  const uint8_t instrument = event[0];
  const uint8_t volume = event[1];
  const uint8_t note = event[2] & 0x0F;
  const uint8_t octave = event[2] >> 4;
  KeyOff(channel);
  if (instrument != state.current_instrument) {
    state.current_instrument = instrument;
    state.current_volume = volume;
    if (IsInstrumentSlot(instrument)) SetInstrument(channel, InstrumentTable[instrument]);
    SetVolume(channel, volume);
  }
  if (volume != state.current_volume) {
    state.current_volume = volume;
    SetVolume(channel, volume);
  }
  state.remaining_ticks = static_cast<uint16_t>(event[3] * 256 + event[4]);
  if (note != kRestNote) KeyOn(channel, note, octave);
}

void AdvanceTrack(uint8_t channel) {
  ChannelStateRecord& state = ChannelState[channel];
  if (--state.remaining_ticks != 0) return;
  state.position += kEventBytes;
  if (state.position > TrackEnd[channel]) state.position = TrackStart[channel];
  PlayEvent(channel, SongBuffer + state.position - 1);
}

}  // namespace

void HookTimer() {
  const auto divisor = static_cast<uint16_t>(kTimerClockHz / Tempo);
  ChainCounter = 1;
  pc::DisableInterrupts();
  WriteTimer(divisor);
  PreviousTimerHandler = pc::GetVector(pc::kTimerVector);
  pc::SetVector(pc::kTimerVector, TickHandler);
  pc::EnableInterrupts();
}

void UnhookTimer() {
  pc::DisableInterrupts();
  WriteTimer(0);
  pc::SetVector(pc::kTimerVector, PreviousTimerHandler);
  pc::EnableInterrupts();
  pc::ReleaseBlock(SongBuffer, kSongBufferBytes);
  SongBuffer = nullptr;
  TimerHooked = false;
}

void TickHandler() {
  if (--ChainCounter == 0) {
    pc::CallInterruptHandler(PreviousTimerHandler);
    ChainCounter = Tempo / kBiosTicksPerSecond;
  } else {
    pc::PortOut(kInterruptCommandPort, kEndOfInterrupt);
  }
  if (!SequencerEnabled || TickBusy) return;
  TickBusy = true;
  for (uint8_t channel = 1; channel <= TrackCount; ++channel) AdvanceTrack(channel);
  TickBusy = false;
}

void PlaySong() {
  if (!SongLoaded) return;
  SongLoaded = false;
  TimerHooked = true;
  OplReset();
  HookTimer();
  SequencerEnabled = true;
}

void StopSong() {
  // Taking the lock waits for a tick under way on the audio thread, so none writes the chip
  // once the silencing has begun.
  pc::DisableInterrupts();
  SequencerEnabled = false;
  pc::EnableInterrupts();
  if (TimerHooked) {
    for (uint8_t channel = 1; channel <= TrackCount; ++channel) {
      SetVolume(channel, 0);
      KeyOff(channel);
    }
    UnhookTimer();
  }
  SongLoaded = false;
}

}  // namespace music
