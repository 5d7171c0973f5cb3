// A program run as a child process: its own session, optionally on a pseudo-terminal, stdin
// from /dev/null otherwise, and its output kept in files so that a chatty child never blocks
// on a full pipe.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <utility>
#include <vector>

namespace support {

// Set in the child on top of this process's own; an empty value removes the variable instead.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct ChildOptions {
  // Implicit: most runs only add to the environment.
  ChildOptions(Environment environment = {}) : environment(std::move(environment)) {}
  static ChildOptions OnTerminal(Environment environment = {}) {
    ChildOptions options(std::move(environment));
    options.on_terminal = true;
    return options;
  }

  Environment environment;
  // Where the child starts; empty: this process's own directory.
  std::string directory;
  // stdin and stdout are the slave of a fresh pseudo-terminal, whose settings Terminal() reads.
  bool on_terminal = false;
  // With on_terminal, stderr too: what the child writes there comes back in `out`.
  bool errors_on_terminal = false;
};

struct ChildEnd {
  // The exit code, 128 + the signal that ended it, or -1 when it did not start or end in time.
  int code = -1;
  std::string out;
  std::string err;
  // True when no process of the child's session was left once it ended.
  bool nothing_left = false;

  std::string Output() const { return out + err; }
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still going is killed with its whole session.
  ~ChildProcess();

  // `arguments`: the program first, looked up on the child's PATH when it has no slash.
  bool Start(const std::vector<std::string>& arguments, const ChildOptions& options = {});
  void Signal(int signal);
  // Waits until the child has a handler of its own for `signal`: sent sooner, the signal would
  // end it as the default does. False when it did not get one in time.
  bool WaitUntilCatching(int signal, int seconds);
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
ChildEnd RunChild(const std::vector<std::string>& arguments, const ChildOptions& options = {},
                  int seconds = 120);
// Starts several at once and waits for all.
std::vector<ChildEnd> RunChildrenTogether(const std::vector<std::vector<std::string>>& commands);

}  // namespace support
