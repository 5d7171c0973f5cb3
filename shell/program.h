#pragma once

namespace shell {

// The whole run, from the music's start-up to the return to text mode; ends the program.
[[noreturn]] void RunProgram();

}  // namespace shell
