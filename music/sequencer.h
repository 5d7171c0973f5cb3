#pragma once

#include <cstdint>

namespace music {

// The ticks left until the previous timer handler is called next.
extern uint8_t ChainCounter;

void PlaySong();
// Also what ends the music when the program stops early.
void StopSong();

// Internal to the sequencer; named here for tests.
void HookTimer();
void UnhookTimer();
void TickHandler();

}  // namespace music
