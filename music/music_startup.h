#pragma once

namespace music {

// Resets the sequencer's flags and tests for the synthesiser.
void MusicStartup();

}  // namespace music
