/*
 * Runs a program in a session of its own and gathers its exit code and output. Start forks, and
 * the child side sets up session, streams and environment in ExecChild before it becomes the
 * program; Wait then polls for the end and collects the text from the files or the terminal's
 * master side. A positive pid_ means a child not yet reaped, and Signal, Wait and the destructor
 * all go by it.
 */
#include "tests/program/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace faults {

namespace {

// Together with the process id this keeps names distinct within one test process and between
// several running at once.
int counter = 0;

std::string UniqueName(const char* what) {
  return "/tmp/vgashow-faults-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
         what;
}

// Signal 0 is only a test for existence, and a negative id addresses the process group. The
// child's setsid made its own id the group's id too.
bool SessionGone(pid_t session) {
  return kill(-session, 0) == -1 && errno == ESRCH;
}

[[noreturn]] void ExecChild(const std::vector<std::string>& arguments,
                            const Environment& environment, int terminal,
                            const std::string& out_path, const std::string& err_path) {
  // This has to come first: only a session leader can take a controlling terminal, and the group
  // it creates is what kill with a negative id reaches.
  setsid();
  if (terminal >= 0) {
    ioctl(terminal, TIOCSCTTY, 0);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
  } else {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
  }
  const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(err, STDERR_FILENO);
  for (const auto& [name, value] : environment) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // execv finds the end of the list by this null pointer.
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only if execv fails. _exit skips the exit handlers and buffered output inherited from
  // the test process.
  _exit(127);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    // Reaps the killed child so that it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
  if (master_ >= 0) close(master_);
  if (!out_path_.empty()) std::remove(out_path_.c_str());
  if (!err_path_.empty()) std::remove(err_path_.c_str());
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const Environment& environment,
                         bool on_terminal) {
  out_path_ = UniqueName("out");
  err_path_ = UniqueName("err");
  if (on_terminal && openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) return false;
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    if (master_ >= 0) close(master_);
    ExecChild(arguments, environment, terminal_, out_path_, err_path_);
  }
  return true;
}

void ChildProcess::Signal(int signal) {
  // Goes to the child alone, unlike the destructor's kill of the whole group.
  if (pid_ > 0) kill(pid_, signal);
}

ChildEnd ChildProcess::Wait(int seconds) {
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // At the deadline the child is left running with code still -1; the destructor kills it later.
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A child ended by SIGKILL, signal 9, gives 137.
      end.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Asked only after the reaping, because an unreaped child would still count as a member of
      // its group.
      end.nothing_left = SessionGone(pid_);
      // The system may reuse the id once the child is reaped, so it must not be signalled again.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (master_ >= 0) {
    // What the child wrote to its terminal waits on the master side.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    // This process keeps the slave side open too, so a blocking read would hang once the buffer is
    // empty.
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

ChildEnd RunChild(const std::vector<std::string>& arguments, const Environment& environment) {
  ChildProcess child;
  // A failed start looks like a child that never ended: code -1 and no output.
  if (!child.Start(arguments, environment)) return {};
  return child.Wait();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened gives an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScratchDirectory::ScratchDirectory() : path_(UniqueName("dir")) {
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code the removal reports failure without throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace faults
