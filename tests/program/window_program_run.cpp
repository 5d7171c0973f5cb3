/*
 * Starts a program in a child process, lets a caller signal it, and collects its exit code within
 * a time limit. The child's pid is the one state the methods share: Start sets it, and Signal and
 * Wait act only while it is positive. Once Wait has reaped the child it sets the pid to -1, so the
 * destructor kills and reaps only a child still outstanding.
 */
#include "tests/program/window_program_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace frontends {

ProgramRun::~ProgramRun() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool ProgramRun::Start(const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment) {
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, so the first argument must be a path.
    execv(argv[0], argv.data());
    // Reached only when execv fails; Wait then gives 127.
    _exit(127);
  }
  return true;
}

void ProgramRun::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int ProgramRun::Wait(int seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // A child ended by SIGKILL (9) gives 137.
      return 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

int RunProgram(const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment, int seconds) {
  ProgramRun run;
  if (!run.Start(arguments, environment)) return -1;
  return run.Wait(seconds);
}

}  // namespace frontends
