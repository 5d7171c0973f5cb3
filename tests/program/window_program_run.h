// The built vgashow program run as a child process, as a person would start it.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace frontends {

class ProgramRun {
 public:
  ProgramRun() = default;
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  // A run still going is ended with SIGKILL.
  ~ProgramRun();

  // Starts `arguments` (the program first) with `environment` added to this process's own.
  bool Start(const std::vector<std::string>& arguments,
             const std::vector<std::pair<std::string, std::string>>& environment = {});
  void Signal(int signal);
  // The exit code, or 128 + the signal that ended it; -1 when it did not end in `seconds`.
  int Wait(int seconds);

 private:
  pid_t pid_ = -1;
};

// Runs to the end and gives the exit code as Wait does.
int RunProgram(const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment = {},
               int seconds = 120);

}  // namespace frontends
