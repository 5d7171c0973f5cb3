#include "image/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace image {

namespace {

constexpr mode_t kFileMode = 0644;

// A link refused by O_NOFOLLOW may still name a pipe or a device: opened without creating or
// truncating, it changes nothing it leads to until it is known not to be a regular file.
int OpenLinkedStream(const std::string& path) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
    close(descriptor);
    errno = ELOOP;
    return -1;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

}  // namespace

bool OutputFile::Create(const std::string& path, bool exclusive) {
  Close();
  path_ = path;
  size_ = 0;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  descriptor_ = open(path.c_str(), flags, kFileMode);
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
    if (written < 0 && errno == EINTR) continue;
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
  failure_ = std::strerror(errno);
  return false;
}

}  // namespace image
