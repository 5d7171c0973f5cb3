#pragma once

#include <string>

namespace shell {

// The whole run, from the music's start-up to the return to text mode; the entry's
// pc::Process runs it and shuts down after it, however it ended.
// `data_path` is the --data file, or empty for the program's own file.
void RunProgram(const std::string& data_path);
// The same run: for harnesses that go on afterwards without a shutdown.
void RunUntilExit(const std::string& data_path);
// Reads the title picture from the DataStream and decodes it into the DecodeBuffer.
void ReadTitlePicture();

}  // namespace shell
