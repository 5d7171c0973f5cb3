// The built program as a child process: its own session, optionally on a pseudo-terminal,
// its output kept in files so that a chatty child never blocks on a full pipe.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <utility>
#include <vector>

namespace faults {

// Added to this process's own; an empty value removes the variable instead.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct ChildEnd {
  // The exit code, 128 + the signal that ended it, or -1 when it did not end in time.
  int code = -1;
  std::string out;
  std::string err;
  // True when no process of the child's session was left once it ended.
  bool nothing_left = false;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still going is killed with its whole session.
  ~ChildProcess();

  // `on_terminal`: stdin and stdout are the slave of a fresh pseudo-terminal, whose settings
  // Terminal() reads; stderr always goes to a file.
  bool Start(const std::vector<std::string>& arguments, const Environment& environment = {},
             bool on_terminal = false);
  void Signal(int signal);
  ChildEnd Wait(int seconds = 120);
  termios Terminal() const;
  bool SetTerminal(const termios& settings);

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  int master_ = -1;
  std::string out_path_;
  std::string err_path_;
};

// Starts, waits, and gives the end.
ChildEnd RunChild(const std::vector<std::string>& arguments, const Environment& environment = {});

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// A fresh directory under /tmp, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace faults
