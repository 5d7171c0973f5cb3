/*
 * Holds a writer at a named pipe and lets it through by reading the pipe to its end. Opening a
 * FIFO for writing normally blocks until a reader opens it, so a run stays at its text dump until
 * Open.
 */
#include "tests/support/start_gate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace support {

bool DrainWhenWritten(const std::string& fifo, int seconds) {
  // O_NONBLOCK lets this open succeed before any writer has come.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (reader < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool written = false;
  char buffer[65536];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{reader, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    const ssize_t got = read(reader, buffer, sizeof buffer);
    if (got > 0) written = true;
    // A read of 0 means no writer has the pipe open, which marks the end only after some bytes
    // have come.
    if (got == 0 && written) break;
  }
  close(reader);
  return written;
}

StartGate::StartGate(std::string fifo) : fifo_(std::move(fifo)) {
  mkfifo(fifo_.c_str(), 0600);
}

bool StartGate::WaitForDirectory(const std::string& directory, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::is_directory(directory)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace support
