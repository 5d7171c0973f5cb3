// The show's name as the media stream the program plays carries it, for the window's title.
#pragma once

#include <string>

namespace app {

// The name in the stream of `path` (past its ELF image when it is the program's `own_file`),
// or vgashow's own when it carries none or cannot be read.
std::string ShowNameOfFile(const std::string& path, bool own_file);

}  // namespace app
