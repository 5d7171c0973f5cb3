// The window's title: the window's own keys in a few words, and what they have set.
#pragma once

#include <cstdint>
#include <string>

namespace frontends {

// `ending_after_effect`: Esc was taken during an effect, and the show reads it only between
// effects.
std::string WindowTitle(const std::string& show_name, bool paused, uint32_t volume_percent,
                        bool ending_after_effect);

}  // namespace frontends
