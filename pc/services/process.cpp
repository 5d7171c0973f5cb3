#include "pc/services/process.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include "pc/internal/machine_core.h"
#include "pc/machine.h"

namespace pc {

namespace {

// The Process whose run is under way; the signal handler reaches it here.
std::atomic<Process*> running_process = nullptr;

extern "C" void RequestInterrupt(int) {
  if (Process* process = running_process.load()) process->RaiseInterrupt();
}

Process* Running() {
  return running_process.load();
}

}  // namespace

Process::Process(Machine& machine, Leave leave) : machine_(machine), leave_(leave) {
  running_process.store(this);
}

Process::~Process() {
  Process* self = this;
  running_process.compare_exchange_strong(self, nullptr);
}

void Process::WatchUserInterrupts() {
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

uint8_t Process::Run(const std::function<void()>& show) {
  try {
    show();
  } catch (const RunEnded& ended) {
    return ended.code;
  }
  // The normal end puts everything back itself.
  emergency_restore_ = nullptr;
  return Shutdown(0);
}

uint8_t Process::EndEarly(uint8_t code, std::string_view message) {
  // Called from the entry too, where nothing would catch an end that the restore's own safe
  // points carry out.
  try {
    TellLeaving();
    RunEmergencyRestore();
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return Shutdown(code);
  } catch (const RunEnded& ended) {
    return ended.code;
  }
}

void Process::RequestEarlyEnd(uint8_t code, std::string_view message) {
  const std::lock_guard<std::mutex> held(early_end_lock_);
  // Each failure gets its line; the first decides how the run ends.
  if (!early_end_requested_) early_end_code_ = code;
  early_end_lines_.emplace_back(message);
  early_end_requested_ = true;
}

void Process::EndByUserInterrupt() {
  TellLeaving();
  // At a key wait on the text screen the console echoes the break as DOS did.
  if (machine_.core().waiting_for_key) std::fputs("^C\n", stdout);
  RunEmergencyRestore();
  Unwind(Shutdown(kExitUserInterrupt));
}

void Process::EndByUserQuit() {
  TellLeaving();
  RunEmergencyRestore();
  Unwind(Shutdown(0));
}

void Process::EndEarlyNow(uint8_t code, std::string_view message) {
  Unwind(EndEarly(code, message));
}

void Process::EndAsRequested() {
  if (InterruptRequested()) EndByUserInterrupt();
  TellLeaving();
  RunEmergencyRestore();
  Unwind(Shutdown(early_end_code_));
}

void Process::TellLeaving() {
  if (told_leaving_) return;
  told_leaving_ = true;
  machine_.hooks().leaving.Tell();
}

void Process::RunEmergencyRestore() {
  void (*restore)() = emergency_restore_;
  emergency_restore_ = nullptr;
  if (restore) restore();
}

// The line of a failure found away from the main flow, once the recordings are finished; its
// code stands unless the run already ends with another failure or an interrupt.
void Process::PrintRequestedEnd(uint8_t& code) {
  const std::lock_guard<std::mutex> held(early_end_lock_);
  if (!early_end_requested_) return;
  for (const std::string& line : early_end_lines_) std::fprintf(stderr, "%s\n", line.c_str());
  early_end_lines_.clear();
  if (code == 0) code = early_end_code_;
}

uint8_t Process::Shutdown(uint8_t code) {
  TellLeaving();
  MachineCore& core = machine_.core();
  Cycles now = 0;
  {
    const std::lock_guard<std::recursive_mutex> held(core.mutex);
    core.FinishSound();
    now = core.AccessTime();
  }
  bool recordings_finished = true;
  machine_.hooks().shutting_down.Tell(now, recordings_finished);
  // An interrupt that came after the last point that looks for one (while the recordings were
  // finished, the last frames written) still ends the run as interrupted.
  if (code == 0 && InterruptRequested()) code = kExitUserInterrupt;
  if (!recordings_finished && code == 0) code = kExitFailure;
  PrintRequestedEnd(code);
  core.front_end = &core.inert_front_end;
  core.owned_front_end.reset();
  std::fflush(stdout);
  std::fflush(stderr);
  return code;
}

void Process::Unwind(uint8_t code) {
  if (leave_) leave_(code);
  throw RunEnded{code};
}

// Without a Process there is nothing to restore or shut down: the end still unwinds.
void EndByUserInterrupt() {
  if (Process* process = Running()) process->EndByUserInterrupt();
  throw RunEnded{kExitUserInterrupt};
}

void EndByUserQuit() {
  if (Process* process = Running()) process->EndByUserQuit();
  throw RunEnded{0};
}

void EndProgramEarly(uint8_t code, std::string_view message) {
  if (Process* process = Running()) process->EndEarlyNow(code, message);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  throw RunEnded{code};
}

void SetEmergencyRestore(void (*restore)()) {
  if (Process* process = Running()) process->SetEmergencyRestore(restore);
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
  const Process* process = Running();
  return process && process->InterruptRequested();
}

void RequestEarlyEnd(uint8_t code, std::string_view message) {
  if (Process* process = Running()) process->RequestEarlyEnd(code, message);
}

bool EarlyEndRequested() {
  const Process* process = Running();
  return process && process->EarlyEndRequested();
}

void EndAsRequested() {
  if (Process* process = Running()) process->EndAsRequested();
  throw RunEnded{kExitUserInterrupt};
}

void EndAtSafePoint() {
  Process* process = Running();
  if (process && !process->Ending() &&
      (process->InterruptRequested() || process->EarlyEndRequested())) {
    process->EndAsRequested();
  }
}

}  // namespace pc
