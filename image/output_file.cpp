#include "image/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace image {

namespace {

constexpr mode_t kFileMode = 0644;
// A pipe is looked at this often for a reader or for room, so that a run asked to end never
// waits on one for longer.
constexpr int kWaitSliceMilliseconds = 20;
// Once the run is asked to end, a reader that is still reading gets this long to take the rest.
constexpr auto kGraceAfterEnd = std::chrono::seconds(1);

bool (*give_up_waiting)() = [] { return false; };

// Waits while `ready` says no, until the run is asked to end and its grace has passed.
template <typename Ready>
bool WaitUntil(Ready ready) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline = Clock::time_point::max();
  while (!ready()) {
    if (deadline == Clock::time_point::max() && give_up_waiting()) {
      deadline = Clock::now() + kGraceAfterEnd;
    }
    if (Clock::now() >= deadline) {
      errno = EINTR;
      return false;
    }
  }
  return true;
}

// A named pipe opened for writing waits for its reader; this waits in slices instead, so
// that the run can still end.
int OpenWaitingForReader(const std::string& path, int flags) {
  int descriptor = -1;
  const bool opened = WaitUntil([&] {
    descriptor = open(path.c_str(), flags | O_NONBLOCK, kFileMode);
    if (descriptor >= 0 || errno != ENXIO) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMilliseconds));
    return false;
  });
  return opened ? descriptor : -1;
}

// True once `descriptor` takes more, polled in slices.
bool WaitForRoom(int descriptor) {
  return WaitUntil([descriptor] {
    pollfd ready{descriptor, POLLOUT, 0};
    return poll(&ready, 1, kWaitSliceMilliseconds) != 0;
  });
}

// A link refused by O_NOFOLLOW may still name a pipe or a device: opened without creating or
// truncating, it changes nothing it leads to until it is known not to be a regular file.
int OpenLinkedStream(const std::string& path) {
  const int descriptor = OpenWaitingForReader(path, O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
    close(descriptor);
    errno = ELOOP;
    return -1;
  }
  return descriptor;
}

}  // namespace

void OutputFile::GiveUpWaitingWhen(bool (*give_up)()) {
  give_up_waiting = give_up;
}

bool OutputFile::Create(const std::string& path, bool exclusive) {
  Close();
  path_ = path;
  size_ = 0;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  descriptor_ = OpenWaitingForReader(path, flags);
  if (descriptor_ < 0 && errno == ELOOP && !exclusive) descriptor_ = OpenLinkedStream(path);
  if (descriptor_ < 0) return Fail();
  struct stat status {};
  seekable_ = fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
  return true;
}

bool OutputFile::Write(const void* bytes, size_t size) {
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t written = write(descriptor_, next, size);
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (!WaitForRoom(descriptor_)) return Fail();
      continue;
    }
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return Fail();
    next += written;
    size -= static_cast<size_t>(written);
    size_ += static_cast<uint64_t>(written);
  }
  return true;
}

bool OutputFile::WriteAt(uint64_t offset, const void* bytes, size_t size) {
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t written = pwrite(descriptor_, next, size, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return Fail();
    next += written;
    size -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  size_ = std::max(size_, offset);
  return true;
}

void OutputFile::CutBackTo(uint64_t size) {
  if (!seekable_ || size >= size_) return;
  if (ftruncate(descriptor_, static_cast<off_t>(size)) == 0) size_ = size;
}

bool OutputFile::Close() {
  if (descriptor_ < 0) return true;
  const bool closed = close(descriptor_) == 0;
  if (!closed) failure_ = std::strerror(errno);
  descriptor_ = -1;
  if (size_ == 0 && seekable_) unlink(path_.c_str());
  return closed;
}

void OutputFile::Discard() {
  if (descriptor_ < 0) return;
  close(descriptor_);
  descriptor_ = -1;
  if (seekable_) unlink(path_.c_str());
}

bool OutputFile::Fail() {
  // EINTR is the wait given up because the run is ending.
  failure_ = errno == EINTR ? "its reader stopped taking it" : std::strerror(errno);
  return false;
}

}  // namespace image
