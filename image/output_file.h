// Every output of every program, under one rule: an existing regular file is replaced only
// when the user says so (--overwrite), never through a link; a pipe or a device (/dev/null,
// /dev/stdout, a named pipe) is written, never replaced or removed; nothing is written over a
// file the run reads, or twice over one file.
//
// OutputFile is a file a recording writes: created without following a link at its name,
// written whole or not at all, and removed again when it ends up holding nothing. A pipe or a
// device is written without blocking: a reader that never comes or stops reading holds the run
// only until it is asked to end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace image {

// Why `path` cannot take an output file, or empty: a directory, a link to a file, an existing
// file without `overwrite`, no such directory, no permission. Looks only; creates nothing.
std::string WhyNotOutputFile(const std::string& path, bool overwrite);
// A pipe or a device, also through a link: it is written, never replaced.
bool IsStream(const std::string& path);

// True when the names are one file (a hard link, a symbolic link, "./a" and "a"), or would be.
bool SameFile(const std::string& a, const std::string& b);

// A file a run reads, as a line names it: "the file --song reads".
struct ReadFile {
  std::string path;
  std::string what;
};
// An output as a line names it, "--wav x.wav"; `folder` for a folder's own name, which other
// folder outputs may share; `in_folder` for a file a folder output writes.
struct WrittenFile {
  std::string option;
  std::string path;
  bool folder = false;
  bool in_folder = false;
};
// One line when an output is a file the run reads (by its own name, a hard link or a symbolic
// link) or two outputs are one file, else empty. Outputs thrown away (the null device) may
// share it.
std::string WhyOutputsCollide(std::span<const ReadFile> inputs,
                              std::span<const WrittenFile> outputs);

// Writes `text` whole to the standard output; false, with `error` saying why, when it cannot
// (a full disk, a closed pipe).
bool WriteStandardOutput(std::string_view text, std::string& error);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  // What says the run is ending: from then on a pipe gets a second to take what it is sent,
  // then the write fails with EINTR.
  static void GiveUpWaitingWhen(bool (*give_up)());
  // True once the run is asked to end.
  static bool GivingUp();

  // Creates or truncates `path`; with `exclusive`, only a name that does not exist yet. A link
  // at the name is taken only when it leads to a pipe or a device (/dev/stdout), never to a
  // file that would be truncated. False, with Failure() set, when it cannot be made. A file
  // made has `mode`, less the umask.
  bool Create(const std::string& path, bool exclusive = false, mode_t mode = 0644);
  // Appends all of `bytes`; false, with Failure() set, when the file took fewer.
  bool Write(const void* bytes, size_t size);
  // Replaces bytes already written, for a header brought up to date.
  bool WriteAt(uint64_t offset, const void* bytes, size_t size);
  // Drops what was written beyond `size`, the part of a record a full disk took; a pipe or a
  // device keeps what it was sent.
  void CutBackTo(uint64_t size);
  // Closes the file, removing it when nothing was written unless `keep_empty`. False, with
  // Failure() set, when the last of what was written could not be stored.
  bool Close(bool keep_empty = false);
  // Closes and removes the file whatever it holds.
  void Discard();

  bool is_open() const { return descriptor_ >= 0; }
  // A pipe, a terminal or a device: its start cannot be written again.
  bool seekable() const { return seekable_; }
  uint64_t size() const { return size_; }
  const std::string& path() const { return path_; }
  // Why the last operation failed, as the system says it.
  const std::string& Failure() const { return failure_; }

 private:
  bool Fail();

  int descriptor_ = -1;
  bool seekable_ = false;
  uint64_t size_ = 0;
  std::string path_;
  std::string failure_;
};

}  // namespace image
