// The media the program's own file carries, read strictly forwards.
#pragma once

#include <cstdint>
#include <string>

#include "pc/services/files.h"
#include "runtime/stream_blocks.h"

namespace runtime {

extern pc::File DataStream;
// Where the stream starts in the file: in the program's own file, where its stream section
// starts (or, in a program made before it had one, where its ELF image ends); 0 when the media
// come from a file of their own (--data).
extern uint32_t DataStreamStart;

// The file to open as the program's own, found through the environment block and PATH.
std::string LocateProgramFile();
// The file the media are read from (`data_path`, the --data file, or the program's own when it
// is empty) and where in it the stream starts.
void LocateDataStream(const std::string& data_path, std::string& name, uint32_t& start);
// Opens the program's own file (or `data_path`) and positions it at DataStreamStart.
void OpenDataStream(const std::string& data_path);

}  // namespace runtime
