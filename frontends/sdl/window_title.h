// The window's title: the window's own keys in a few words, and what they have set.
#pragma once

#include <cstdint>
#include <string>

namespace frontends {

std::string WindowTitle(bool paused, uint32_t volume_percent);

}  // namespace frontends
