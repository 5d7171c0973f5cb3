#pragma once

namespace music {

void PlaySong();
void StopSong();

}  // namespace music
