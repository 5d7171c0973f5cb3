/*
 * Holds outputs in memory until Write publishes them in steps: a hidden folder is made for each
 * output folder that does not exist yet, files are staged under temporary paths, streams are sent
 * their bytes, and renames then put the staged work in place. The `staged` path of a file or new
 * folder marks what is still to be moved or removed; it is set on creation and cleared once the
 * rename is done, and RemoveStaged goes by it after a failure and on destruction. `written_`
 * collects finished outputs for the error line. WhyNotOutputFolder is a separate check that
 * changes nothing.
 */
#include "image/output_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "image/output_file.h"

namespace image {

namespace fs = std::filesystem;

namespace {

// A staged name keeps this much of the name it stands for, within the system's limit.
constexpr size_t kKeptNameBytes = 200;

std::string Reason() {
  return std::strerror(errno);
}

// The folder's name without a trailing slash ("out/" is "out"); "." for the current one.
fs::path FolderPath(const std::string& folder) {
  fs::path path = fs::path(folder).lexically_normal();
  // A normalised path keeps its trailing slash as an empty last part, so "out/" has no filename
  // and its parent path is "out".
  if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
  return path.empty() ? fs::path(".") : path;
}

// A hidden name beside `path` that is not taken yet, for the `attempt`th try.
std::string NameBeside(const fs::path& path, unsigned attempt) {
  // The cut leaves room for the dots, process id and attempt: "a.png" in process 123 is first
  // tried as ".a.png.123-0". Staying in the same directory keeps the later rename within one file
  // system.
  const std::string name = path.filename().string().substr(0, kKeptNameBytes);
  return (path.parent_path() /
          ("." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt)))
      .string();
}

// Renames without replacing a name taken meanwhile; where the file system cannot promise that
// (NFS), after a look.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  const int moved = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // EINVAL and ENOSYS mean that the flag or the call is not supported; any other failure, EEXIST
  // for a taken name included, goes back to the caller with errno as it is.
  if (moved == 0 || (errno != EINVAL && errno != ENOSYS)) return moved;
  struct stat status {};
  if (lstat(to.c_str(), &status) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

// The caller has already ruled out a regular file, so what passes every test here is a socket.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a socket";
}

}  // namespace

std::string WhyNotOutputFolder(const std::string& folder, std::span<const std::string> names,
                               bool overwrite) {
  const fs::path path = FolderPath(folder);
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return Reason();
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (stat(parent.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      return "the directory " + parent.string() + " does not exist";
    }
    // The folder is made beside its name, then renamed into place.
    if (access(parent.c_str(), W_OK | X_OK) != 0)
      return "its directory " + parent.string() + ": " + Reason();
    return {};
  }
  // For a link, stat refills `status` with what it leads to, so the tests below judge the target
  // and a link to a folder is accepted.
  if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) != 0) {
    return "it is a symbolic link to nothing";
  }
  if (!S_ISDIR(status.st_mode)) return "it exists and is not a directory";
  if (access(path.c_str(), W_OK | X_OK) != 0) return Reason();
  std::error_code failed;
  if (!overwrite && !fs::is_empty(path, failed)) {
    return "it holds files already; add --overwrite to replace them, or choose another folder";
  }
  for (const std::string& name : names) {
    const fs::path member = path / name;
    // lstat sees a link as a link, so a member that links to a regular file is refused too.
    if (lstat(member.c_str(), &status) != 0) continue;
    // Only a file of its own can be replaced with the others in one go.
    if (!S_ISREG(status.st_mode)) {
      return member.string() + " is " + KindOf(status.st_mode) +
             "; move it away, or choose another folder";
    }
  }
  return {};
}

OutputSet::~OutputSet() {
  RemoveStaged();
}

void OutputSet::AddFile(const std::string& option, const std::string& path,
                        std::vector<uint8_t> bytes, mode_t mode) {
  files_.push_back(File{option, path, {}, std::move(bytes), mode, {}});
}

void OutputSet::AddFolderFile(const std::string& option, const std::string& folder,
                              const std::string& name, std::vector<uint8_t> bytes) {
  // One folder however it is spelled: "out", "./out/", its whole path.
  const fs::path key = fs::absolute(FolderPath(folder)).lexically_normal();
  files_.push_back(
      File{option, (FolderPath(folder) / name).string(), key.string(), std::move(bytes), 0644, {}});
}

bool OutputSet::Write(bool overwrite, std::string& error) {
  for (File& file : files_) {
    if (file.folder.empty() || NewFolderOf(file.folder)) continue;
    struct stat status {};
    if (lstat(file.folder.c_str(), &status) == 0 || errno != ENOENT) continue;
    NewFolder folder{file.folder, {}};
    for (unsigned attempt = 0; folder.staged.empty(); ++attempt) {
      const std::string staged = NameBeside(file.folder, attempt);
      if (mkdir(staged.c_str(), 0777) == 0) {
        folder.staged = staged;
      } else if (errno != EEXIST) {
        error = "cannot write " + file.option + " " + ShownFolder(file) + ": " + Reason() + "; " +
                WrittenSoFar();
        RemoveStaged();
        return false;
      }
    }
    new_folders_.push_back(folder);
  }
  for (File& file : files_) {
    // A stream is passed over here and keeps an empty `staged`, which is how the next loop finds
    // it.
    if ((file.folder.empty() && IsStream(file.path)) || Stage(file, error)) continue;
    RemoveStaged();
    return false;
  }
  // Bytes sent to a stream cannot be taken back, so sending waits until every staged file has been
  // written whole.
  for (File& file : files_) {
    if (!file.staged.empty() || !file.folder.empty() || Send(file, error)) continue;
    RemoveStaged();
    return false;
  }
  // Asked to end while the files were written, the run puts none of them in place.
  if (OutputFile::GivingUp()) {
    error = "interrupted; " + WrittenSoFar();
    RemoveStaged();
    return false;
  }
  return PutInPlace(overwrite, error);
}

std::string OutputSet::ShownFolder(const File& file) {
  return fs::path(file.path).parent_path().string();
}

bool OutputSet::Stage(File& file, std::string& error) {
  const NewFolder* folder = NewFolderOf(file.folder);
  OutputFile out;
  for (unsigned attempt = 0;; ++attempt) {
    const std::string staged =
        folder ? (fs::path(folder->staged) / fs::path(file.path).filename()).string()
               : NameBeside(file.path, attempt);
    if (out.Create(staged, true, file.mode)) {
      file.staged = staged;
      break;
    }
    // Inside a new folder the file already has its final name, so another attempt would try the
    // same path again and never end; a taken name is an error there.
    if (errno != EEXIST || folder) {
      error = "cannot write " + file.option + " " + file.path + ": " + out.Failure() + "; " +
              WrittenSoFar();
      return false;
    }
  }
  // Close(true) keeps an output of zero bytes, which would otherwise be unlinked before its
  // rename.
  if (out.Write(file.bytes.data(), file.bytes.size()) && out.Close(true)) return true;
  error = "cannot write " + file.option + " " + file.path + ": " + out.Failure() + "; " +
          WrittenSoFar();
  out.Discard();
  file.staged.clear();
  return false;
}

bool OutputSet::Send(File& file, std::string& error) {
  OutputFile out;
  if (out.Create(file.path) && out.Write(file.bytes.data(), file.bytes.size()) && out.Close()) {
    written_.push_back(file.option + " " + file.path);
    return true;
  }
  std::string sent;
  // A reader may have taken part of the data before the failure, so the message says how much,
  // such as the first 4096 of 10000 bytes.
  if (out.size() > 0) {
    sent = "it was sent the first " + std::to_string(out.size()) + " of its " +
           std::to_string(file.bytes.size()) + " bytes; ";
  }
  const std::string why = OutputFile::GivingUp() ? "interrupted" : out.Failure();
  error =
      "cannot write " + file.option + " " + file.path + ": " + why + "; " + sent + WrittenSoFar();
  return false;
}

bool OutputSet::PutInPlace(bool overwrite, std::string& error) {
  for (File& file : files_) {
    // Streams have nothing staged; Send has already dealt with them.
    if (file.staged.empty()) continue;
    NewFolder* folder = NewFolderOf(file.folder);
    // The first file of a new folder moves the whole folder. Its later files find the folder's
    // `staged` empty and have nothing left to rename.
    const std::string& staged = folder ? folder->staged : file.staged;
    if (staged.empty()) {
      // Put in place with its folder.
      file.staged.clear();
      continue;
    }
    const std::string& path = folder ? folder->path : file.path;
    // A name taken meanwhile is not replaced unless replacing was asked for; a new folder
    // never replaces one.
    const bool replace = overwrite && !folder;
    const int moved =
        replace ? rename(staged.c_str(), path.c_str()) : MoveWithoutReplacing(staged, path);
    if (moved != 0) {
      error = "cannot write " + file.option + " " + (folder ? ShownFolder(file) : file.path) +
              ": " + Reason() + "; " + WrittenSoFar();
      RemoveStaged();
      return false;
    }
    // A folder's files are written as their folder.
    const std::string what =
        file.option + " " + (file.folder.empty() ? file.path : ShownFolder(file));
    // Three files moved one by one into an existing folder "out" give the same text each time, and
    // it is listed once.
    if (std::find(written_.begin(), written_.end(), what) == written_.end()) {
      written_.push_back(what);
    }
    file.staged.clear();
    // Clearing this tells the folder's other files that it is in place, and keeps RemoveStaged
    // away from the old name.
    if (folder) folder->staged.clear();
  }
  return true;
}

// The pointer leads into `new_folders_` and would dangle if that grew; Write adds every new folder
// before staging begins.
OutputSet::NewFolder* OutputSet::NewFolderOf(const std::string& folder) {
  if (folder.empty()) return nullptr;
  for (NewFolder& made : new_folders_) {
    if (made.path == folder) return &made;
  }
  return nullptr;
}

std::string OutputSet::WrittenSoFar() const {
  if (written_.empty()) return "nothing was written";
  std::string list;
  for (size_t i = 0; i < written_.size(); ++i) {
    // The last name is joined with "and": a, b and c give "only a, b and c were written".
    if (i > 0) list += i + 1 < written_.size() ? ", " : " and ";
    list += written_[i];
  }
  return "only " + list + (written_.size() == 1 ? " was" : " were") + " written";
}

// Files go before folders because rmdir removes only an empty directory. Paths are cleared as they
// are handled, so a second call does nothing.
void OutputSet::RemoveStaged() {
  for (File& file : files_) {
    if (!file.staged.empty()) unlink(file.staged.c_str());
    file.staged.clear();
  }
  for (NewFolder& folder : new_folders_) {
    if (!folder.staged.empty()) rmdir(folder.staged.c_str());
    folder.staged.clear();
  }
}

}  // namespace image
