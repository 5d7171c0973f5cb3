#include "pc/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/keyboard.h"
#include "pc/machine_time.h"
#include "pc/timed_devices.h"

namespace pc {

namespace {

volatile std::sig_atomic_t interrupt_requested = 0;
void (*emergency_restore)() = nullptr;
bool ending = false;

extern "C" void RequestInterrupt(int) {
  interrupt_requested = 1;
}

void RunEmergencyRestore() {
  void (*restore)() = emergency_restore;
  emergency_restore = nullptr;
  if (restore) restore();
}

void TellLeaving() {
  static bool told = false;
  if (told) return;
  told = true;
  Hooks().leaving.Tell();
}

[[noreturn]] void Leave(uint8_t code) {
  TellLeaving();
  ending = true;
  ShutDownTimedDevices();
  bool recordings_finished = true;
  Hooks().shutting_down.Tell(MachineNow(), recordings_finished);
  if (!recordings_finished && code == 0) code = kExitFailure;
  ReleaseFrontEnd();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace

// An interrupt that came after the last point that looks for one (the shutdown already
// under way) still ends the run as interrupted; the shutdown has put everything back.
void ExitProgram(uint8_t code) {
  emergency_restore = nullptr;
  Leave(UserInterruptRequested() ? kExitUserInterrupt : code);
}

void EndByUserInterrupt() {
  TellLeaving();
  // At a key wait on the text screen the console echoes the break as DOS did.
  if (WaitingForKey()) std::fputs("^C\n", stdout);
  RunEmergencyRestore();
  Leave(kExitUserInterrupt);
}

void EndByUserQuit() {
  TellLeaving();
  RunEmergencyRestore();
  Leave(0);
}

void EndProgramEarly(uint8_t code, std::string_view message) {
  TellLeaving();
  RunEmergencyRestore();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  Leave(code);
}

void SetEmergencyRestore(void (*restore)()) {
  emergency_restore = restore;
}

void WatchUserInterrupts() {
  struct sigaction action {};
  action.sa_handler = RequestInterrupt;
  // The flag is acted on at the next safe point; a file or pipe being written meanwhile
  // carries on rather than failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // A closed terminal (SIGHUP) and Ctrl-\ (SIGQUIT) end the run as Ctrl-C does, with the
  // recordings finished.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaction(signal_number, &action, nullptr);
  }
  // A closed pipe is a write that fails, which the writer reports, not a signal to die of.
  signal(SIGPIPE, SIG_IGN);
}

bool ProgramEnding() {
  return ending;
}

bool UserInterruptRequested() {
  return interrupt_requested != 0;
}

void EndIfUserInterrupted() {
  if (UserInterruptRequested()) EndByUserInterrupt();
}

}  // namespace pc
