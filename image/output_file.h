// A file a recording writes: created without following a link at its name, written whole or
// not at all, and removed again when it ends up holding nothing. A pipe or a device is written
// without blocking: a reader that never comes or stops reading holds the run only until it is
// asked to end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace image {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  // What says the run is ending: from then on a pipe gets a second to take what it is sent,
  // then the write fails with EINTR.
  static void GiveUpWaitingWhen(bool (*give_up)());

  // Creates or truncates `path`; with `exclusive`, only a name that does not exist yet. A link
  // at the name is taken only when it leads to a pipe or a device (/dev/stdout), never to a
  // file that would be truncated. False, with Failure() set, when it cannot be made.
  bool Create(const std::string& path, bool exclusive = false);
  // Appends all of `bytes`; false, with Failure() set, when the file took fewer.
  bool Write(const void* bytes, size_t size);
  // Replaces bytes already written, for a header brought up to date.
  bool WriteAt(uint64_t offset, const void* bytes, size_t size);
  // Drops what was written beyond `size`, the part of a record a full disk took; a pipe or a
  // device keeps what it was sent.
  void CutBackTo(uint64_t size);
  // Closes the file, removing it when nothing was written. False, with Failure() set, when
  // the last of what was written could not be stored.
  bool Close();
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
