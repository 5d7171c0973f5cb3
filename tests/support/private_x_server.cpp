#include "tests/support/private_x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace support {

namespace {

constexpr int kStopSeconds = 30;

// Xvfb writes the number and the newline apart: the pipe must stay open until the newline
// has come, or the second write fails and the server gives up.
std::string ReadLine(int fd) {
  std::string line;
  char byte = 0;
  while (true) {
    const ssize_t got = read(fd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    if (byte == '\n') return line;
    line += byte;
  }
}

}  // namespace

bool PrivateXServer::Start(const std::string& screen) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return false;
  // Only the write end goes to the server; the read end would keep the pipe open for ever.
  fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
  // Without -noreset the server starts afresh whenever its last client leaves, and a client
  // connecting meanwhile (the next test's window) is turned away.
  running_ = server_.Start({"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-noreset",
                            "-screen", "0", screen, "-nolisten", "tcp"});
  close(pipe_ends[1]);
  const std::string number = running_ ? ReadLine(pipe_ends[0]) : std::string();
  close(pipe_ends[0]);
  if (number.empty()) {
    Stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void PrivateXServer::Stop() {
  if (!running_) return;
  running_ = false;
  server_.Signal(SIGTERM);
  server_.Wait(kStopSeconds);
}

}  // namespace support
