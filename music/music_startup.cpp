#include "music/music_startup.h"

#include "music/opl_access.h"
#include "music/song.h"

namespace music {

// Whether a chip answered changes nothing: without one the writes go nowhere.
void MusicStartup() {
  SequencerEnabled = false;
  TickBusy = false;
  SongLoaded = false;
  TimerHooked = false;
  OplDetect();
}

}  // namespace music
