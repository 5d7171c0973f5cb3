// A file that lives in memory and has a path the PC's file calls can open, so that a
// fuzz input reaches the program as the file it reads.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class MemoryFile {
 public:
  MemoryFile() : descriptor_(memfd_create("vgashow-fuzz", 0)) {}
  ~MemoryFile() { close(descriptor_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the whole content.
  void Fill(const uint8_t* data, size_t size) {
    if (ftruncate(descriptor_, 0) != 0) return;
    size_t written = 0;
    while (written < size) {
      const ssize_t now =
          pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
      if (now <= 0) return;
      written += static_cast<size_t>(now);
    }
  }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

 private:
  int descriptor_;
};

}  // namespace fuzz
