// Leaving the program.
#pragma once

#include <cstdint>

namespace platform {

// Restores the timer, the synthesiser, the text screen and the terminal, then exits.
[[noreturn]] void ExitProgram(uint8_t code);
// A user interrupt (Ctrl-C, SIGTERM, the window closed): the same restoring, exit code 255.
[[noreturn]] void EndByUserInterrupt();

}  // namespace platform
