// A file played by AdPlug's own loaders, on a chip that only notes what it is asked to write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct ReplayedWrite {
  // Seconds from the start of play, by our own count of the player's refresh periods.
  double seconds;
  int chip;
  uint8_t reg;
  uint8_t value;
};

struct Replay {
  bool loaded = false;
  std::string type;
  std::vector<ReplayedWrite> writes;
  // Where the player said the song ends.
  double length_seconds = 0;
};

// Plays `path` to its end (at most `most_seconds`), as a player steps it: update(), then wait
// 1 / getrefresh() seconds, counted in fractional samples of the chip's 49716 Hz.
Replay ReplayWithAdPlug(const std::string& path, double most_seconds = 600);

}  // namespace support
