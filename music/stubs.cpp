// Not built yet: the music subsystem's entry points do nothing.
#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song_loader.h"

namespace music {

void MusicStartup() {}
uint8_t LoadSong() { return 5; }
void PlaySong() {}
void StopSong() {}

}  // namespace music
