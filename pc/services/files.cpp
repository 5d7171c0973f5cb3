#include "pc/services/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/internal/machine_core.h"

namespace pc {

namespace {

constexpr uint16_t kErrorPathNotFound = 3;
constexpr uint16_t kErrorTooManyOpenFiles = 4;
constexpr uint16_t kErrorAccessDenied = 5;
constexpr uint16_t kErrorReadFault = 30;

// The DOS error number closest to what the host reported.
uint16_t DosErrorFor(int host_error) {
  switch (host_error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kErrorAccessDenied;
    default:
      return kErrorReadFault;
  }
}

void SetError(uint16_t code) {
  Core().file_error = code;
}

bool IsOpen(const File& file) {
  if (file.descriptor >= 0) return true;
  SetError(kErrorFileNotOpen);
  return false;
}

}  // namespace

// Read-only: reading is all the system does with its files, and a running executable cannot
// be opened for writing.
void OpenFile(File& file, const std::string& name) {
  if (file.descriptor >= 0) close(file.descriptor);
  // Without waiting: a FIFO's open would block until a writer came, and is refused anyway.
  file.descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file.descriptor < 0) {
    SetError(DosErrorFor(errno));
    return;
  }
  struct stat status {};
  if (fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file.descriptor);
    file.descriptor = -1;
    SetError(kErrorAccessDenied);
    return;
  }
  fcntl(file.descriptor, F_SETFL, fcntl(file.descriptor, F_GETFL) & ~O_NONBLOCK);
}

void SeekFile(File& file, uint32_t offset) {
  if (!IsOpen(file)) return;
  if (lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) < 0)
    SetError(DosErrorFor(errno));
}

void ReadFile(File& file, void* buffer, uint16_t count) {
  if (!IsOpen(file)) return;
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = read(file.descriptor, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      SetError(DosErrorFor(errno));
      return;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  if (done < count) SetError(kErrorShortRead);
}

// Closing a file that is not open changes nothing, not even the pending error.
void CloseFile(File& file) {
  if (file.descriptor < 0) return;
  close(file.descriptor);
  file.descriptor = -1;
}

uint16_t TakeFileError() {
  uint16_t& pending_error = Core().file_error;
  const uint16_t code = pending_error;
  pending_error = 0;
  return code;
}

}  // namespace pc
