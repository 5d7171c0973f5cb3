#pragma once

namespace shell {

// The three effects in order, the key polls between them, the ribbon picture, the music's stop.
void RunShow();
// Takes one key into runtime::LastKey unless it holds Esc; never waits.
void PollKey();

}  // namespace shell
