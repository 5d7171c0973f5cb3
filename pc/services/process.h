// Leaving the program: the exit codes, and the Process that carries a run's signals, its
// early end and its shutdown. The program's entry owns the Process; the show's end and every
// early end return through the show to it, so that the entry's objects are destroyed.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Machine;

// Exit codes besides 0: a failure while running (out of memory, a capture file), a bad
// command line, a user interrupt.
inline constexpr uint8_t kExitFailure = 1;
inline constexpr uint8_t kExitUsage = 2;
inline constexpr uint8_t kExitUserInterrupt = 255;

// Thrown where a run is ended early (a safe point, a block that cannot be had, the window
// closed), once its shutdown is done: Process::Run catches it and returns the code.
struct RunEnded {
  uint8_t code;
};

// One run of the show on one machine. While it lives it is the process's one: the procedures
// below act on it, and the signals reach it.
class Process {
 public:
  // How a run leaves once its shutdown is done where unwinding cannot reach the entry (the
  // page, built without exceptions); it does not return.
  using Leave = void (*)(uint8_t code);

  explicit Process(Machine& machine, Leave leave = nullptr);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // SIGINT, SIGTERM, SIGHUP and SIGQUIT only raise a flag, and make a blocked open or write
  // return; front ends act on the flag at their safe points. Those the parent ignores stay
  // ignored. SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or past the file size
  // limit fails and is reported.
  void WatchUserInterrupts();
  // Runs the show to its end, then the normal shutdown; the exit code, however it ended.
  uint8_t Run(const std::function<void()>& show);
  // An end the entry found itself (an allocation failed outside the machine's blocks): the
  // emergency restore, `message` as one line on stderr, the shutdown; the exit code.
  uint8_t EndEarly(uint8_t code, std::string_view message);

  bool InterruptRequested() const { return interrupt_requested_ != 0; }
  void RequestEarlyEnd(uint8_t code, std::string_view message);
  bool EarlyEndRequested() const { return early_end_requested_; }
  // From the first word of leaving on: a safe point no longer ends the run.
  bool Ending() const { return told_leaving_; }
  void SetEmergencyRestore(void (*restore)()) { emergency_restore_ = restore; }

  // What the procedures below do on it: the shutdown, then RunEnded (or the owner's Leave).
  [[noreturn]] void EndByUserInterrupt();
  [[noreturn]] void EndByUserQuit();
  [[noreturn]] void EndEarlyNow(uint8_t code, std::string_view message);
  [[noreturn]] void EndAsRequested();

  // Set from a signal handler.
  void RaiseInterrupt() { interrupt_requested_ = 1; }

 private:
  void TellLeaving();
  void RunEmergencyRestore();
  void PrintRequestedEnd(uint8_t& code);
  // The shutdown every end shares: the devices finished, the recordings told, the front end
  // torn down; the exit code.
  uint8_t Shutdown(uint8_t code);
  [[noreturn]] void Unwind(uint8_t code);

  Machine& machine_;
  Leave leave_;
  volatile std::sig_atomic_t interrupt_requested_ = 0;
  void (*emergency_restore_)() = nullptr;
  bool told_leaving_ = false;
  // An end asked for from wherever a failure was found (the audio thread, a hook), carried
  // out by the main flow at its next safe point.
  std::mutex early_end_lock_;
  std::atomic<bool> early_end_requested_ = false;
  uint8_t early_end_code_ = 0;
  std::vector<std::string> early_end_lines_;
};

// The end of a run before its normal end, on the running Process: the emergency restore, then
// the shutdown, then back to the entry with exit code 255 (a user interrupt: Ctrl-C, SIGTERM,
// SIGHUP, SIGQUIT), 0 (the user's normal way out: the window's quit key or its closing), or
// `code` with `message` as one line on stderr.
[[noreturn]] void EndByUserInterrupt();
[[noreturn]] void EndByUserQuit();
[[noreturn]] void EndProgramEarly(uint8_t code, std::string_view message);

// What puts the machine back when the program ends early: the system registers a function
// that stops the music (silencing the synthesiser, unhooking the timer) and returns to text
// mode. It runs at most once.
void SetEmergencyRestore(void (*restore)());

// For a helper thread: the interrupts go to the thread that runs the show, which sees them at
// its next write or wait.
void KeepUserInterruptsFromThisThread();
// False while no Process runs.
bool UserInterruptRequested();
// Asks for the run to end with `code`, `message` its line once the recordings are finished:
// from any thread, inside a hook too. The first request's code counts; an interrupt's 255
// comes before it. Dropped while no Process runs.
void RequestEarlyEnd(uint8_t code, std::string_view message);
bool EarlyEndRequested();
// Ends the run as an interrupt when one was requested, else as the early end asked for.
[[noreturn]] void EndAsRequested();
// A front end's safe point: ends the run when an interrupt or an early end has been
// requested, unless it is already ending.
void EndAtSafePoint();

}  // namespace pc
