#pragma once

namespace shell {

// The whole run, from the music's start-up to the return to text mode; the entry's
// pc::Process runs it and shuts down after it, however it ended.
void RunProgram();
// The same run: for harnesses that go on afterwards without a shutdown.
void RunUntilExit();
// Reads the title picture from the DataStream and decodes it into the DecodeBuffer.
void ReadTitlePicture();

}  // namespace shell
