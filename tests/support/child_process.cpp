/*
 * Starts a program in a session of its own, collects its output and exit state, and leaves no
 * process or temporary file behind. Start makes the output files and forks; the child then sets up
 * its session, streams, directory and environment before exec. Wait polls for the end and gathers
 * the output, and the destructor kills whatever was not waited for.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/support/file_contents.h"

namespace support {

namespace {

// An empty file of its own for the child to write to.
std::string NewOutputFile(const char* what) {
  // mkstemp replaces the six X's in place and creates the file, so the name is taken before the
  // child opens it.
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("vgashow-child-" + std::string(what) + "-XXXXXX"))
          .string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

// The signals `pid` has handlers for, from its status in /proc; none once it has gone.
uint64_t CaughtSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The mask is hexadecimal and follows the seven characters of the label; strtoull skips the
    // tab between them.
    if (line.starts_with("SigCgt:")) return std::strtoull(line.c_str() + 7, nullptr, 16);
  }
  return 0;
}

// Signal 0 only tests for existence. After setsid the child's pid is also its process group, and
// ESRCH means that no member is left.
bool SessionGone(pid_t session) {
  return kill(-session, 0) == -1 && errno == ESRCH;
}

void RedirectStandardStreams(int terminal, bool errors_on_terminal, const std::string& out_path,
                             const std::string& err_path) {
  if (terminal >= 0) {
    // Only a session leader without a terminal can take one this way, so setsid has to come first.
    ioctl(terminal, TIOCSCTTY, 0);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
  } else {
    // dup2 does not copy the close-on-exec flag, so the standard stream survives exec while the
    // descriptor from open closes.
    dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
    dup2(open(out_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC), STDOUT_FILENO);
  }
  if (terminal >= 0 && errors_on_terminal) {
    dup2(terminal, STDERR_FILENO);
  } else {
    dup2(open(err_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC), STDERR_FILENO);
  }
}

void ApplyEnvironment(const Environment& environment) {
  for (const auto& [name, value] : environment) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

// The environment is set before execvp, so the lookup uses the child's PATH. Failures leave by
// _exit, which does not flush stdio buffers copied from the parent or run its exit handlers.
[[noreturn]] void ExecChild(const std::vector<std::string>& arguments, const ChildOptions& options,
                            int terminal, const std::string& out_path,
                            const std::string& err_path) {
  setsid();
  RedirectStandardStreams(terminal, options.errors_on_terminal, out_path, err_path);
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
  ApplyEnvironment(options.environment);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

ChildProcess::~ChildProcess() {
  // Wait sets pid_ to -1 once it has reaped the child, so a pid that may since have been reused is
  // not signalled.
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
  if (master_ >= 0) close(master_);
  if (!out_path_.empty()) std::remove(out_path_.c_str());
  if (!err_path_.empty()) std::remove(err_path_.c_str());
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const ChildOptions& options) {
  out_path_ = NewOutputFile("out");
  err_path_ = NewOutputFile("err");
  // After a failed start pid_ is not positive, so Wait returns at once with code -1, and the
  // destructor removes any file already made.
  if (out_path_.empty() || err_path_.empty()) return false;
  if (options.on_terminal && openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) {
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    if (master_ >= 0) close(master_);
    ExecChild(arguments, options, terminal_, out_path_, err_path_);
  }
  return true;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

bool ChildProcess::WaitUntilCatching(int signal, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Signal n is bit n - 1 of the mask: SIGTERM, 15, is bit 14, or 0x4000.
  const uint64_t bit = uint64_t{1} << (signal - 1);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if ((CaughtSignals(pid_) & bit) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

ChildEnd ChildProcess::Wait(int seconds) {
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A child ended by SIGKILL, signal 9, gives 137.
      end.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Asked after waitpid, since an unreaped child would still count as a member of its group.
      end.nothing_left = SessionGone(pid_);
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (master_ >= 0) {
    // What the child wrote to its terminal waits on the master side.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    // This process holds the slave side open too, so a blocking read would not see an end; without
    // blocking, read returns -1 once the buffer is drained.
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(master_, buffer, sizeof buffer)) > 0) end.out.append(buffer, got);
  } else {
    end.out = ReadWholeFile(out_path_);
  }
  end.err = ReadWholeFile(err_path_);
  return end;
}

// Through the master side: the slave is hung up once the session leader has gone.
termios ChildProcess::Terminal() const {
  termios settings{};
  tcgetattr(master_, &settings);
  return settings;
}

bool ChildProcess::SetTerminal(const termios& settings) {
  return tcsetattr(master_, TCSANOW, &settings) == 0;
}

ChildEnd RunChild(const std::vector<std::string>& arguments, const ChildOptions& options,
                  int seconds) {
  ChildProcess child;
  if (!child.Start(arguments, options)) return {};
  return child.Wait(seconds);
}

// All are started before the first wait, so they run side by side. The ends come in the order of
// the commands.
std::vector<ChildEnd> RunChildrenTogether(const std::vector<std::vector<std::string>>& commands) {
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (const auto& command : commands) {
    children.push_back(std::make_unique<ChildProcess>());
    children.back()->Start(command);
  }
  std::vector<ChildEnd> ends;
  for (const auto& child : children) ends.push_back(child->Wait());
  return ends;
}

}  // namespace support
