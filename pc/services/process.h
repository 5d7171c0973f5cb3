// Leaving the program.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// Exit codes besides 0: a failure while running (out of memory, a capture file), a bad
// command line, a user interrupt.
inline constexpr uint8_t kExitFailure = 1;
inline constexpr uint8_t kExitUsage = 2;
inline constexpr uint8_t kExitUserInterrupt = 255;

// The normal end: finishes the timed devices, tears down the front end, exits with `code`.
[[noreturn]] void ExitProgram(uint8_t code);
// A user interrupt (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT): the emergency restore, then the same as
// ExitProgram with exit code 255.
[[noreturn]] void EndByUserInterrupt();
// The user's normal way out before the end (the window's quit key, the window closed): the
// emergency restore, then the same as ExitProgram with exit code 0, as at the show's end.
[[noreturn]] void EndByUserQuit();
// Any other end before the normal one: the emergency restore, `message` as one line on
// stderr, then the same as ExitProgram.
[[noreturn]] void EndProgramEarly(uint8_t code, std::string_view message);

// What puts the machine back when the program ends early: the system registers a function
// that stops the music (silencing the synthesiser, unhooking the timer) and returns to text
// mode. It runs at most once.
void SetEmergencyRestore(void (*restore)());

// SIGINT, SIGTERM, SIGHUP and SIGQUIT only raise a flag, and make a blocked open or write
// return; front ends act on the flag at their safe points. Those the parent ignores stay
// ignored. SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or past the file size
// limit fails and is reported.
void WatchUserInterrupts();
// For a helper thread: the interrupts go to the thread that runs the show, which sees them at
// its next write or wait.
void KeepUserInterruptsFromThisThread();
bool UserInterruptRequested();
// Asks for the run to end with `code`, `message` its line once the recordings are finished:
// from any thread, inside a hook too. The first request's code counts; an interrupt's 255
// comes before it.
void RequestEarlyEnd(uint8_t code, std::string_view message);
bool EarlyEndRequested();
// Ends the program as an interrupt when one was requested, else as the early end asked for.
[[noreturn]] void EndAsRequested();
// A front end's safe point: ends the program when an interrupt or an early end has been
// requested.
void EndAtSafePoint();

}  // namespace pc
