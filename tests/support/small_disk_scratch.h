// A scratch directory in which a test may mount a small file system at "small", to fill it;
// the mount goes with the directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"

namespace support {

class SmallDiskScratch {
 public:
  ~SmallDiskScratch();
  std::string operator/(const std::string& name) const { return directory_.File(name); }
  const std::filesystem::path& path() const { return directory_.path(); }

 private:
  ScratchDirectory directory_;
};

// The lines in a program's output: one clear line is what every refusal must be.
size_t LineCount(const std::string& text);

}  // namespace support
