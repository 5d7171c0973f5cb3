// --help's option lines, shared by every program's: the man pages and the completion read them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// `line` (the option and its value, padded to where the help starts) followed by `help`, its
// words carried over to lines of their own starting at `column` past 79 columns.
std::string WrappedHelp(std::string_view help, std::string line, size_t column);

}  // namespace app
