/*
 * Tells this program's captures in a directory from other files, removes leftover ones and holds
 * the directory for one run. A file counts as ours when its name parses, lstat shows a regular
 * file and its first bytes contain the PNG mark. Counting and removal go through one walk that
 * makes these tests, so both judge ownership alike. The hold is an flock on the directory itself,
 * so no lock file is left among the captures.
 */
#include "capture/capture_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "image/png_writer.h"

namespace capture {

namespace {

constexpr size_t kDigits = 6;
constexpr std::string_view kTextPrefix = "text-";
constexpr std::string_view kExtension = ".png";

// The mark every PNG of this program's carries follows its header, palette and pixel shape,
// well within its first bytes; the name alone could be anyone's.
constexpr size_t kMarkWithin = 2048;

bool CarriesOurMark(const std::string& path) {
  // The name may have changed hands since the caller's lstat: O_NOFOLLOW refuses a link, and
  // O_NONBLOCK keeps a pipe without a writer from stalling the open.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  std::array<char, kMarkWithin> start{};
  const ssize_t got = read(descriptor, start.data(), start.size());
  close(descriptor);
  if (got <= 0) return false;
  const std::string_view mark(image::kPngSoftwareMark, sizeof image::kPngSoftwareMark - 1);
  return std::search(start.begin(), start.begin() + got, mark.begin(), mark.end()) !=
         start.begin() + got;
}

// Each name a capture takes, with its lstat mode and whether it is one of ours.
template <typename Visit>
void ForEachCaptureName(const std::string& directory, Visit visit) {
  std::error_code failure;
  // A directory that is missing or cannot be read sets `failure`, so the walk ends without an
  // error and `visit` sees only the names met until then.
  for (std::filesystem::directory_iterator entry(directory, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    CaptureName name;
    struct stat status {};
    const std::string path = entry->path().string();
    if (!ParseCaptureName(entry->path().filename().string(), name) ||
        lstat(path.c_str(), &status) != 0) {
      continue;
    }
    // The mode is tested first, so only regular files are opened to look for the mark.
    const bool ours = S_ISREG(status.st_mode) && CarriesOurMark(path);
    visit(entry->path(), name, status.st_mode, ours);
  }
}

}  // namespace

// "text-000003.png" loses its prefix, and the ten characters left are six digits and the
// extension, giving text and 3. On false `capture_name` may be partly filled, so callers must not
// use it.
bool ParseCaptureName(const std::string& name, CaptureName& capture_name) {
  std::string_view rest = name;
  capture_name.text = rest.starts_with(kTextPrefix);
  if (capture_name.text) rest.remove_prefix(kTextPrefix.size());
  // The exact length makes the digit indexing below stay in range and keeps the number to 999999
  // at most.
  if (rest.size() != kDigits + kExtension.size() || !rest.ends_with(kExtension)) return false;
  capture_name.number = 0;
  for (size_t i = 0; i < kDigits; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    capture_name.number = capture_name.number * 10 + static_cast<uint32_t>(rest[i] - '0');
  }
  return true;
}

std::string FrameFileName(uint32_t number) {
  // The largest uint32_t has ten digits, so with the extension and the terminator a name takes at
  // most 15 bytes.
  char name[16];
  std::snprintf(name, sizeof name, "%06u.png", number);
  return name;
}

std::string TextScreenFileName(uint32_t number) {
  return std::string(kTextPrefix) + FrameFileName(number);
}

CaptureScan ScanCaptures(const std::string& directory) {
  CaptureScan scan;
  ForEachCaptureName(
      directory, [&scan](const std::filesystem::path& path, CaptureName, mode_t mode, bool ours) {
        if (ours) {
          // Only the first foreign name in the directory's own order, which is not sorted, is
          // kept.
          ++scan.own;
        } else if (scan.foreign_name.empty()) {
          scan.foreign_name = path.filename().string();
          scan.foreign_mode = mode;
        }
      });
  return scan;
}

uint32_t RemoveCapturesBeyond(const std::string& directory, uint32_t last_frame,
                              uint32_t last_text) {
  uint32_t removed = 0;
  ForEachCaptureName(directory,
                     [&](const std::filesystem::path& path, CaptureName name, mode_t, bool ours) {
                       std::error_code failure;
                       // Frames and text screens are numbered separately, so each has its own
                       // limit: with 40 and 2, 000041.png goes and text-000002.png stays. A limit
                       // of 0 removes all of ours of that kind. A file that cannot be removed is
                       // not counted, and the walk goes on.
                       if (ours && name.number > (name.text ? last_text : last_frame) &&
                           std::filesystem::remove(path, failure)) {
                         ++removed;
                       }
                     });
  return removed;
}

std::unique_ptr<CaptureDirectoryLock> CaptureDirectoryLock::Take(const std::string& directory,
                                                                 std::string& error) {
  constexpr const char* kRemedy = "; choose another directory";
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure) {
    error = failure.message() + kRemedy;
    return nullptr;
  }
  // Not handed on to ffmpeg, which would hold it past the run.
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Opening for reading does not prove that files can be made here, so access asks for that. The
  // open is tested first, so errno belongs to whichever call failed.
  if (descriptor < 0 || access(directory.c_str(), W_OK | X_OK) != 0) {
    // errno is read before the close, which could change it.
    error = std::strerror(errno) + std::string(kRemedy);
    if (descriptor >= 0) close(descriptor);
    return nullptr;
  }
  // LOCK_NB makes a held directory fail at once with EWOULDBLOCK, told apart here from other
  // errors.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? kInUse : std::strerror(errno) + std::string(kRemedy);
    close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<CaptureDirectoryLock>(new CaptureDirectoryLock(descriptor));
}

// Closing the descriptor lets the flock go, as the kernel does itself when the process dies.
CaptureDirectoryLock::~CaptureDirectoryLock() {
  close(descriptor_);
}

bool CaptureDirectoryInUse(const std::string& directory) {
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // A shared lock is refused only while someone has the exclusive one, so two callers asking at
  // once do not take each other for a run. Any lock gained here ends with the close.
  const bool in_use = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descriptor);
  return in_use;
}

}  // namespace capture
