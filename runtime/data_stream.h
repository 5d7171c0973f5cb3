// The media appended to the program's own file, read strictly forwards.
#pragma once

#include <cstdint>
#include <string>

#include "pc/services/files.h"
#include "runtime/stream_blocks.h"

namespace runtime {

extern pc::File DataStream;
// Where the stream starts in the file: the end of the executable's own ELF image, or 0 when
// the media come from a file of their own (--data).
extern uint32_t DataStreamStart;

// The file to open as the program's own, found through the environment block and PATH.
std::string LocateProgramFile();
// The file the media are read from (the --data file, or the program's own) and where in it
// the stream starts.
void LocateDataStream(std::string& name, uint32_t& start);
// Opens the program's own file (or the --data file) and positions it at DataStreamStart.
void OpenDataStream();

}  // namespace runtime
