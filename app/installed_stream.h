// The media stream installed as a file of its own, for a program whose own file holds none: one
// made before the stream had a section of its own, which strip keeps, and stripped since.
#pragma once

#include <string>

namespace app {

// The installed stream to read in place of the program's own file at `program_path`: empty
// when the file carries a stream (whole or not), or when no
// stream is installed where the program's own directory says.
std::string InstalledStreamFor(const std::string& program_path);

}  // namespace app
