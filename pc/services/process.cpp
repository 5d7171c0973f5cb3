#include "pc/services/process.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/machine_core.h"
#include "pc/machine_time.h"
#include "pc/services/keyboard.h"
#include "pc/services/sound.h"

namespace pc {

namespace {

ProcessState& Process() {
  return Core().process;
}

EarlyEnd& RequestedEnd() {
  return Process().early_end;
}

extern "C" void RequestInterrupt(int) {
  if (Machine* machine = InstalledMachineIfAny()) machine->core().process.interrupt_requested = 1;
}

// The line of a failure found away from the main flow, once the recordings are finished; its
// code stands unless the run already ends with another failure or an interrupt.
void PrintRequestedEnd(uint8_t& code) {
  EarlyEnd& end = RequestedEnd();
  const std::lock_guard<std::mutex> held(end.lock);
  if (!end.requested) return;
  for (const std::string& line : end.lines) std::fprintf(stderr, "%s\n", line.c_str());
  end.lines.clear();
  if (code == 0) code = end.code;
}

void RunEmergencyRestore() {
  void (*restore)() = Process().emergency_restore;
  Process().emergency_restore = nullptr;
  if (restore) restore();
}

void TellLeaving() {
  if (Process().told_leaving) return;
  Process().told_leaving = true;
  Hooks().leaving.Tell();
}

[[noreturn]] void Leave(uint8_t code) {
  TellLeaving();
  FinishSound();
  bool recordings_finished = true;
  Hooks().shutting_down.Tell(MachineNow(), recordings_finished);
  // An interrupt that came after the last point that looks for one (while the recordings were
  // finished, the last frames written) still ends the run as interrupted.
  if (code == 0 && UserInterruptRequested()) code = kExitUserInterrupt;
  if (!recordings_finished && code == 0) code = kExitFailure;
  PrintRequestedEnd(code);
  ReleaseFrontEnd();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace

// The shutdown puts everything back, after an interrupt too.
void ExitProgram(uint8_t code) {
  Process().emergency_restore = nullptr;
  Leave(code);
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
  Process().emergency_restore = restore;
}

void WatchUserInterrupts() {
  struct sigaction action {};
  action.sa_handler = RequestInterrupt;
  // No SA_RESTART: an open or a write blocked on a pipe nobody reads returns EINTR, so that
  // the flag is seen and the run ends at its next safe point.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  // A closed terminal (SIGHUP) and Ctrl-\ (SIGQUIT) end the run as Ctrl-C does, with the
  // recordings finished. A signal the parent chose to ignore (nohup) stays ignored.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
  // A closed pipe and a file grown past the size limit are writes that fail, which the writer
  // reports, not signals to die of.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void KeepUserInterruptsFromThisThread() {
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaddset(&interrupts, signal_number);
  }
  pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
}

bool UserInterruptRequested() {
  return Process().interrupt_requested != 0;
}

void RequestEarlyEnd(uint8_t code, std::string_view message) {
  EarlyEnd& end = RequestedEnd();
  const std::lock_guard<std::mutex> held(end.lock);
  // Each failure gets its line; the first decides how the run ends.
  if (!end.requested) end.code = code;
  end.lines.emplace_back(message);
  end.requested = true;
}

bool EarlyEndRequested() {
  return RequestedEnd().requested;
}

void EndAsRequested() {
  if (UserInterruptRequested()) EndByUserInterrupt();
  TellLeaving();
  RunEmergencyRestore();
  Leave(RequestedEnd().code);
}

void EndAtSafePoint() {
  if (UserInterruptRequested() || EarlyEndRequested()) EndAsRequested();
}

}  // namespace pc
