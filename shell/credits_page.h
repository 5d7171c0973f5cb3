#pragma once

namespace shell {

// The text page before the show; returns once a key is pressed, with runtime::LastKey holding its
// code.
void ShowCreditsPage();

}  // namespace shell
