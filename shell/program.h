#pragma once

namespace shell {

// The whole run, from the music's start-up to the return to text mode, then the exit.
[[noreturn]] void RunProgram();
// The same run up to its exit: for harnesses that go on afterwards.
void RunUntilExit();
// Reads the title picture from the DataStream and decodes it into the DecodeBuffer.
void ReadTitlePicture();

}  // namespace shell
