#include "image/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace image {

namespace {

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
int OpenWaitingForReader(const std::string& path, int flags, mode_t mode = 0) {
  int descriptor = -1;
  const bool opened = WaitUntil([&] {
    descriptor = open(path.c_str(), flags | O_NONBLOCK, mode);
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

std::string Reason() {
  return std::strerror(errno);
}

// The file a name stands for: by device and inode when it exists, else by its resolved name.
struct Identity {
  bool exists = false;
  // Outputs thrown away lose nothing when they share the one place (--wav /dev/null twice).
  bool discards = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string resolved;

  bool operator==(const Identity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : resolved == other.resolved;
  }
};

Identity IdentityOf(const std::string& path) {
  Identity identity;
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.discards = S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 3);
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
  }
  std::error_code failure;
  namespace fs = std::filesystem;
  // "out/" is "out".
  fs::path absolute = fs::absolute(path, failure).lexically_normal();
  if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
  identity.resolved = fs::weakly_canonical(absolute, failure).string();
  return identity;
}

}  // namespace

std::string WhyNotOutputFile(const std::string& path, bool overwrite) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) {
    if (S_ISLNK(status.st_mode)) {
      // A link to a pipe or a device (/dev/stdout) is fine; one to a file would be followed.
      if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        return "it is a symbolic link; name the file itself";
      }
    }
    if (S_ISDIR(status.st_mode)) return "it is a directory";
    if (S_ISREG(status.st_mode) && !overwrite) {
      return "the file exists; add --overwrite to replace it, or choose another name";
    }
    if (access(path.c_str(), W_OK) != 0) return Reason();
    return {};
  }
  if (errno != ENOENT) return Reason();
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string directory = parent.empty() ? "." : parent.string();
  if (stat(directory.c_str(), &status) != 0) return "its directory " + directory + ": " + Reason();
  if (!S_ISDIR(status.st_mode)) return directory + " is not a directory";
  if (access(directory.c_str(), W_OK | X_OK) != 0)
    return "its directory " + directory + ": " + Reason();
  return {};
}

bool IsStream(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  return IdentityOf(a) == IdentityOf(b);
}

std::string WhyOutputsCollide(std::span<const ReadFile> inputs,
                              std::span<const WrittenFile> outputs) {
  std::vector<Identity> written, read;
  for (const WrittenFile& output : outputs) written.push_back(IdentityOf(output.path));
  for (const ReadFile& input : inputs)
    read.push_back(input.path.empty() ? Identity{} : IdentityOf(input.path));
  for (size_t i = 0; i < outputs.size(); ++i) {
    const WrittenFile& output = outputs[i];
    const std::string remedy = output.in_folder ? "; give " + output.option + " a folder of its own"
                                                : "; give it its own file";
    for (size_t j = 0; j < inputs.size(); ++j) {
      if (!inputs[j].path.empty() && written[i] == read[j]) {
        return output.option + " " + output.path + " is " + inputs[j].what + remedy;
      }
    }
    for (size_t j = 0; j < i && !written[i].discards; ++j) {
      if (written[i] == written[j] && !(output.folder && outputs[j].folder)) {
        return outputs[j].option + " and " + output.option + " both name " + output.path +
               "; give each its own " + (output.folder || outputs[j].folder ? "name" : "file");
      }
    }
  }
  return {};
}

bool WriteStandardOutput(std::string_view text, std::string& error) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) {
      error = Reason();
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void OutputFile::GiveUpWaitingWhen(bool (*give_up)()) {
  give_up_waiting = give_up;
}

bool OutputFile::GivingUp() {
  return give_up_waiting();
}

bool OutputFile::Create(const std::string& path, bool exclusive, mode_t mode) {
  Close();
  path_ = path;
  size_ = 0;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  descriptor_ = OpenWaitingForReader(path, flags, mode);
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

bool OutputFile::Close(bool keep_empty) {
  if (descriptor_ < 0) return true;
  const bool closed = close(descriptor_) == 0;
  if (!closed) failure_ = std::strerror(errno);
  descriptor_ = -1;
  if (size_ == 0 && seekable_ && !keep_empty) unlink(path_.c_str());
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
