// Leaving the program.
#pragma once

#include <cstdint>

namespace platform {

// Restores the timer, the synthesiser, the text screen and the terminal, then exits.
[[noreturn]] void ExitProgram(uint8_t code);

}  // namespace platform
